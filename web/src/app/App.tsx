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
import { PAGE_VIEWS } from './lazyParts';
import { useShownPage } from './useShownPage';
import './layout.css';

/**
 * The root component: enables the stored icon packs, owns the keyboard map and switches pages, keeping
 * the page it drew until the next one's module has loaded.
 */
export function App() {
  const asked = useUi((s) => s.page);
  const page = useShownPage(asked, PAGE_VIEWS);
  const mindmap = useDoc((s) => s.doc.kind === 'mindmap');
  const leaveForSite = asked === 'landing' && location.hostname.startsWith('editor.');

  useEffect(() => {
    void Promise.resolve(restorePacks()).catch(() => undefined);
    return registerKeymap(SESSION_GATE);
  }, []);

  useEffect(() => {
    if (leaveForSite) location.assign(SITE_URL);
  }, [leaveForSite]);

  if (leaveForSite || page === null) return null;
  if (page === 'editor') return mindmap ? <MindmapEditor /> : <ArchitectureEditor />;
  const PageView = PAGE_VIEWS[page]!.View;
  return (
    <div className={`page page-${page}`}>
      <PageView />
      {page !== 'admin' && <AccountModal />}
      <PromptHost />
    </div>
  );
}
