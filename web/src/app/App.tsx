import { useEffect } from 'react';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { restorePacks } from '../catalog';
import { PromptHost } from './PromptHost';
import { ArchitectureEditor, MindmapEditor } from './EditorLayout';
import { registerKeymap } from './keymap';
import { SITE_URL } from '../shared/settings';
import './layout.css';

/** The root component: enables the stored icon packs, owns the keyboard map and switches pages. */
export function App() {
  const page = useUi((s) => s.page);
  const mindmap = useDoc((s) => s.doc.kind === 'mindmap');
  const leaveForSite = page === 'landing' && location.hostname.startsWith('editor.');

  useEffect(() => {
    void Promise.resolve(restorePacks()).catch(() => undefined);
    return registerKeymap();
  }, []);

  useEffect(() => {
    if (leaveForSite) location.assign(SITE_URL);
  }, [leaveForSite]);

  if (leaveForSite) return null;
  if (page === 'editor') return mindmap ? <MindmapEditor /> : <ArchitectureEditor />;
  // The landing, home and admin pages are their own modules; until they mount here only the dialog host shows.
  return (
    <div className={`page page-${page}`}>
      <PromptHost />
    </div>
  );
}
