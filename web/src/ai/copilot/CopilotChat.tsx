import { useEffect, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { mapKeys } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { getAiProvider, subscribeAiSettings } from '../aiSettings';
import { AiSettingsPanel } from '../AiSettingsPanel';
import type { AiProvider } from '../aiTypes';
import { useCopilot, useKeptUndoable, type CopilotMessage } from './useCopilot';
import { keptHint } from './keptTurns';
import { SparkleIcon } from './SparkleIcon';
import { BusyDots } from './BusyDots';
import { EXAMPLE_PROMPTS } from './examplePrompts';
import './copilot.css';

const PROVIDER_NAMES: Record<AiProvider, string> = { local: 'local model', byok: 'your key', ours: 'built-in' };

/** Model text is shown as text, its "**" emphasis marks removed. */
const plain = (text: string) => text.replaceAll('**', '');

/** The open copilot panel: the conversation, its proposals and the message box. */
export function CopilotChat() {
  const messages = useCopilot((s) => s.messages);
  const busy = useCopilot((s) => s.busy);
  const empty = useDoc((s) => mapKeys(s.doc.nodes).length === 0);
  const [showSettings, setShowSettings] = useState(false);
  const [draft, setDraft] = useState('');
  const list = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLTextAreaElement>(null);
  // Whichever settings form saved it, the copilot's own or another panel's.
  const provider = useSyncExternalStore(subscribeAiSettings, getAiProvider);

  useEffect(() => {
    const el = list.current;
    el?.scrollTo?.({ top: el.scrollHeight, behavior: 'smooth' });
  }, [messages]);

  const placeholder = empty ? 'describe your system…' : 'tell me what to change or ask about this diagram…';
  // One row that grows with its text (or its placeholder), up to the stylesheet's max-height.
  useEffect(() => {
    const el = input.current;
    if (!el) return;
    el.style.height = 'auto';
    el.style.height = `${el.scrollHeight + 2}px`;
  }, [draft, placeholder]);

  const submit = () => {
    const text = draft.trim();
    if (text === '' || busy) return;
    setDraft('');
    void useCopilot.getState().send(text);
  };
  const onKey = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    // The editor's keyboard map never sees what is typed here.
    e.stopPropagation();
    if (e.key === 'Enter' && !e.shiftKey) {
      e.preventDefault();
      submit();
    }
  };

  return (
    <section className="cop-panel" aria-label="Design copilot">
      <header className="cop-head">
        <SparkleIcon />
        <b>Design copilot</b>
        <button
          className={showSettings ? 'cop-provider-btn cop-provider-btn-on' : 'cop-provider-btn'}
          title="choose which AI powers the copilot"
          onClick={() => setShowSettings((v) => !v)}
        >
          ⚙ {PROVIDER_NAMES[provider]}
        </button>
        <button className="cop-x" title="clear conversation" onClick={() => useCopilot.getState().clear()}>
          ↺
        </button>
        <button className="cop-x" title="minimize — the chat stays right here" onClick={() => useCopilot.getState().setOpen(false)}>
          —
        </button>
      </header>
      {showSettings && (
        <div className="cop-cfg">
          <AiSettingsPanel onClose={() => setShowSettings(false)} />
        </div>
      )}
      <div className="cop-list" ref={list}>
        {messages.length === 0 &&
          (empty ? (
            <div className="cop-intro">
              <p>
                Describe the system you need. I'll propose how to build it — sometimes more than one way — then draw the ones you pick as real,
                editable diagrams.
              </p>
              {EXAMPLE_PROMPTS.map((p) => (
                <button key={p} className="cop-example" onClick={() => void useCopilot.getState().send(p)}>
                  {p}
                </button>
              ))}
            </div>
          ) : (
            <p className="cop-intro">
              This canvas is live context: ask me to change it (“add a redis cache between API and DB”) or ask about it (“what breaks at 10× traffic?”).
            </p>
          ))}
        {messages.map((m, i) => (
          <Message key={i} message={m} at={i} busy={busy} />
        ))}
      </div>
      <div className="cop-inputrow">
        <SparkleIcon />
        <textarea
          ref={input}
          rows={1}
          value={draft}
          disabled={busy}
          placeholder={placeholder}
          aria-label="message the copilot"
          onChange={(e) => setDraft(e.target.value)}
          onKeyDown={onKey}
        />
        <button className="cop-send" title="send (⏎)" disabled={busy || draft.trim() === ''} onClick={submit}>
          ➤
        </button>
      </div>
    </section>
  );
}

function Message({ message: m, at, busy }: { message: CopilotMessage; at: number; busy: boolean }) {
  const cop = useCopilot.getState();
  switch (m.kind) {
    case 'you':
      return <div className="cop-msg cop-you">{m.text}</div>;
    case 'status':
      return (
        <div className="cop-msg cop-status">
          <BusyDots /> {m.text}
        </div>
      );
    case 'error':
      return <div className="cop-msg cop-error">{m.text}</div>;
    case 'text':
      return <div className="cop-msg cop-ai">{plain(m.text)}</div>;
    case 'approaches': {
      const n = m.selected.length;
      return (
        <div className="cop-msg cop-ai cop-cards">
          {m.approaches.map((a) => {
            const on = m.selected.includes(a.id);
            const cls = ['cop-card', on && 'cop-card-on', m.built && 'cop-card-done'].filter(Boolean).join(' ');
            return (
              <button key={a.id} className={cls} disabled={m.built} aria-pressed={on} onClick={() => cop.toggleApproach(at, a.id)}>
                <span className="cop-check">{on ? '✓' : ''}</span>
                <span className="cop-card-body">
                  <b>{plain(a.title)}</b>
                  <span>{plain(a.summary)}</span>
                  {(a.tradeoffs ?? []).map((t, k) => (
                    <span key={k} className={t.trim().startsWith('-') ? 'cop-con' : 'cop-pro'}>
                      {plain(t)}
                    </span>
                  ))}
                </span>
              </button>
            );
          })}
          {!m.built && (
            <button className="cop-build" disabled={busy || n === 0} onClick={() => void cop.buildSelected(at)}>
              Build {n > 1 ? `${n} designs (as tabs)` : 'it on the canvas'}
            </button>
          )}
        </div>
      );
    }
    case 'built':
      return (
        <div className="cop-msg cop-ai">
          <div>
            ✓{' '}
            {m.tabs.length > 1
              ? `${m.tabs.length} designs created — switch tabs below to compare:`
              : "design created — it's a real diagram now: drag, edit, Verify, keep instructing."}
          </div>
          {m.tabs.length > 1 &&
            m.tabs.map((t) => (
              <button key={t.id} className="cop-tab" disabled={busy} onClick={() => void cop.openBuilt(t)}>
                {t.name}
              </button>
            ))}
          {m.notes.length > 0 && (
            <div className="cop-notes">
              <b>design notes (from the review pass):</b>
              {m.notes.map((n, k) => (
                <div key={k}>· {plain(n)}</div>
              ))}
            </div>
          )}
        </div>
      );
    case 'proposal':
      return (
        <div className="cop-msg cop-ai cop-proposal">
          {m.note !== '' && <div>{plain(m.note)}</div>}
          <div className="cop-pills">
            {m.added > 0 && <span className="cop-pill cop-pill-add">＋{m.added} added</span>}
            {m.changed > 0 && <span className="cop-pill cop-pill-chg">{m.changed} changed</span>}
            {m.removed > 0 && <span className="cop-pill cop-pill-rem">−{m.removed} removed</span>}
            {m.dropped > 0 && <span className="cop-pill">{m.dropped} couldn't apply</span>}
          </div>
          {m.state === 'pending' ? (
            <div className="cop-actions">
              <button className="cop-keep" disabled={busy} onClick={() => cop.keep(at)}>
                Keep
              </button>
              <button className="cop-discard" disabled={busy} onClick={() => void cop.discard(at)}>
                Discard
              </button>
              <span className="cop-hint">shown as a diff on the canvas</span>
            </div>
          ) : (
            m.state === 'kept' ? <KeptHint at={at} /> : <span className="cop-hint">discarded</span>
          )}
        </div>
      );
  }
}

function KeptHint({ at }: { at: number }) {
  return <span className="cop-hint">{keptHint(useKeptUndoable(at))}</span>;
}
