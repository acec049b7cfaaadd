import { useMemo } from 'react';
import { diffDocuments } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { diffSections } from './diffRows';

/** What changed between a saved version (or a proposal's base) and the open document. */
export function DiffPanel() {
  const view = useUi((s) => s.diffView);
  const doc = useDoc((s) => s.doc);
  const sections = useMemo(() => {
    if (!view) return null;
    const diff = diffDocuments(view.base, doc);
    return diff.identical ? [] : diffSections(diff, view.base, doc);
  }, [view, doc]);
  if (!view || !sections) return null;
  return (
    <div className="diff-panel">
      <div className="insp-title">Diff vs “{view.name}”</div>
      <div className="insp-sub insp-sub-flat">green = added · red = removed (ghosts on canvas) · amber = contract/label changed</div>
      {sections.length === 0 && <p className="hint-text">no architectural differences. (pure position moves don’t count.)</p>}
      {sections.map((s) => (
        <section key={s.title} className="insp-section">
          <div className="sec-label">{s.title}</div>
          {s.rows.map((r) => (
            <div key={`${r.change}:${r.id}`} className={`diff-row diff-${r.change}`}>
              <span className="diff-dot" />
              <span className="diff-tag">{r.change}</span> {r.name}
            </div>
          ))}
        </section>
      ))}
      <button type="button" className="btn btn-full" onClick={() => useUi.getState().setDiffView(null)}>
        Exit diff
      </button>
    </div>
  );
}
