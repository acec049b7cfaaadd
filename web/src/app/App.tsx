import { useEffect } from 'react';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { restorePacks } from '../catalog';
import { PromptHost } from './PromptHost';
import { ArchitectureEditor, MindmapEditor } from './EditorLayout';
import { registerKeymap } from './keymap';
import { SESSION_GATE } from './HomeButton';
import { AccountModal } from '../account';
import { SITE_URL } from '../shared/settings';
import { HomePage } from '../library/home';
import { LandingPage } from '../landing';
import { AdminConsole } from '../admin';
import './layout.css';

/** The root component: enables the stored icon packs, owns the keyboard map and switches pages. */
export function App() {
  const page = useUi((s) => s.page);
  const mindmap = useDoc((s) => s.doc.kind === 'mindmap');
  const leaveForSite = page === 'landing' && location.hostname.startsWith('editor.');

  useEffect(() => {
    void Promise.resolve(restorePacks()).catch(() => undefined);
    return registerKeymap(SESSION_GATE);
  }, []);

  useEffect(() => {
    if (leaveForSite) location.assign(SITE_URL);
  }, [leaveForSite]);

  if (leaveForSite) return null;
  if (page === 'editor') return mindmap ? <MindmapEditor /> : <ArchitectureEditor />;
  return (
    <div className={`page page-${page}`}>
      {page === 'home' && <HomePage />}
      {page === 'landing' && <LandingPage />}
      {page === 'admin' && <AdminConsole />}
      {page !== 'admin' && <AccountModal />}
      <PromptHost />
    </div>
  );
}
