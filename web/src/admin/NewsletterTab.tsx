import { useEffect, useRef, useState } from 'react';
import { broadcastStatus } from './adminFormat';
import type { NewsletterSubscriber } from './adminTypes';

export function NewsletterTab() {
  const [subscribers, setSubscribers] = useState<NewsletterSubscriber[]>([]);
  const [subject, setSubject] = useState('');
  const [intro, setIntro] = useState('');
  const [url, setUrl] = useState('');
  const [sending, setSending] = useState(false);
  const [status, setStatus] = useState('');
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    fetch('/api/admin/newsletter/subscribers', { credentials: 'same-origin' })
      .then((res) => res.json())
      .then((body: { subscribers?: NewsletterSubscriber[] }) => live.current && setSubscribers(Array.isArray(body?.subscribers) ? body.subscribers : []))
      .catch(() => undefined);
    return () => {
      live.current = false;
    };
  }, []);

  const active = subscribers.filter((s) => !s.unsubscribed_at).length;
  const send = async () => {
    setSending(true);
    setStatus('');
    let text: string;
    try {
      const res = await fetch('/api/admin/newsletter/send', {
        method: 'POST',
        credentials: 'same-origin',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ subject, heading: subject, intro, url }),
      });
      text = broadcastStatus(await res.json());
    } catch {
      text = 'send failed';
    }
    // A reply to a tab that was left meanwhile is ignored.
    if (!live.current) return;
    setStatus(text);
    setSending(false);
  };

  return (
    <>
      <div className="ad-card">
        <h3>Send a broadcast</h3>
        <p className="ad-dim">
          goes to every active subscriber as a titled email with a “Read the post” button — write the post on the blog first, then
          announce it here.
        </p>
        <div className="ad-send-row">
          <input className="ad-field" placeholder="subject — e.g. New post: The React bug that ate my users' text" value={subject} onChange={(e) => setSubject(e.target.value)} />
          <input className="ad-field" placeholder="one-line intro shown above the button" value={intro} onChange={(e) => setIntro(e.target.value)} />
          <input className="ad-field" placeholder="https://vantrel.app/blog/<slug>/" value={url} onChange={(e) => setUrl(e.target.value)} />
          <button type="button" className="btn btn-accent" disabled={sending || subject.trim() === '' || url.trim() === ''} onClick={() => void send()}>
            {sending ? 'sending…' : `Send to ${active}`}
          </button>
        </div>
        {status !== '' && <div className="ad-status">{status}</div>}
      </div>
      <div className="ad-card">
        <h3>
          Subscribers ({active} active · {subscribers.length - active} unsubscribed)
        </h3>
        <div className="ad-table-wrap">
          <table className="ad-table">
            <thead>
              <tr>
                <th>Email</th>
                <th>Source</th>
                <th>Subscribed</th>
                <th>Status</th>
              </tr>
            </thead>
            <tbody>
              {subscribers.length === 0 ? (
                <tr>
                  <td colSpan={4} className="ad-empty">
                    no subscribers yet — the box lives at vantrel/blog
                  </td>
                </tr>
              ) : (
                subscribers.map((s, i) => (
                  <tr key={i}>
                    <td>{s.email}</td>
                    <td>{s.source || '—'}</td>
                    <td>{(s.created_at ?? '').slice(0, 10)}</td>
                    <td>{s.unsubscribed_at ? 'unsubscribed' : 'active'}</td>
                  </tr>
                ))
              )}
            </tbody>
          </table>
        </div>
      </div>
    </>
  );
}
