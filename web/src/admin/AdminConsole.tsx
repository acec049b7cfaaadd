import { useState } from 'react';
import { Wordmark } from '../panels';
import { useUi } from '../store/useUi';
import { AdminDiagrams } from './AdminDiagrams';
import { AdminOverview } from './AdminOverview';
import { AdminUsers } from './AdminUsers';
import { AuditTrail } from './AuditTrail';
import { BlogStudio } from './blog/BlogStudio';
import { NewsletterTab } from './NewsletterTab';
import './admin.css';

export const ADMIN_TABS = ['Overview', 'Users', 'Diagrams', 'Blog', 'Audit trail', 'Newsletter'] as const;
export type AdminTab = (typeof ADMIN_TABS)[number];

const WINDOWS: [number, string][] = [
  [7, 'last 7 days'],
  [30, 'last 30 days'],
  [90, 'last 90 days'],
];

function TabBody({ tab, windowDays }: { tab: AdminTab; windowDays: number }) {
  switch (tab) {
    case 'Overview':
      return <AdminOverview windowDays={windowDays} />;
    case 'Users':
      return <AdminUsers />;
    case 'Diagrams':
      return <AdminDiagrams />;
    case 'Blog':
      return <BlogStudio />;
    case 'Audit trail':
      return <AuditTrail />;
    case 'Newsletter':
      return <NewsletterTab />;
  }
}

export function AdminConsole() {
  const [tab, setTab] = useState<AdminTab>('Overview');
  const [windowDays, setWindowDays] = useState(30);
  const [refresh, setRefresh] = useState(0);
  const home = () => useUi.getState().setPage('home');
  return (
    <div className="admin">
      <header className="home-header ad-header">
        <Wordmark title="back to app" onClick={home} />
        <span className="ad-word">admin</span>
        <nav className="ad-tabs">
          {ADMIN_TABS.map((t) => (
            <button key={t} type="button" className={t === tab ? 'ad-tab ad-tab-on' : 'ad-tab'} aria-pressed={t === tab} onClick={() => setTab(t)}>
              {t}
            </button>
          ))}
        </nav>
        <span className="home-spacer" />
        {tab === 'Overview' && (
          <select className="theme-select" aria-label="time window" value={windowDays} onChange={(e) => setWindowDays(Number(e.target.value))}>
            {WINDOWS.map(([days, label]) => (
              <option key={days} value={days}>
                {label}
              </option>
            ))}
          </select>
        )}
        <button type="button" className="btn" onClick={() => setRefresh(refresh + 1)}>
          ↻ refresh
        </button>
        <button type="button" className="btn" onClick={home}>
          ← back
        </button>
      </header>
      <main className="ad-body">
        {/* Keyed by tab and refresh: leaving a tab or refreshing discards its state and reloads its data. */}
        <div className="ad-column" key={`${tab}-${refresh}`}>
          <TabBody tab={tab} windowDays={windowDays} />
        </div>
      </main>
    </div>
  );
}
