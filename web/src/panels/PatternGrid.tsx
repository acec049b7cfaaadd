import { togglePattern, type PatternDef } from '../catalog';
import { withSnapshot } from '../forms/withSnapshot';

/**
 * One toggle per pattern in catalogue order. The handler gets the toggled list (undefined when it
 * becomes empty); a full list of 8 stays as it is, but the press is still an undo step.
 */
export function PatternGrid({
  defs, active, onToggle,
}: { defs: readonly PatternDef[]; active: readonly string[] | undefined; onToggle: (next: string[] | undefined) => void }) {
  return (
    <div className="pat-grid">
      {defs.map((d) => {
        const on = active?.includes(d.key) ?? false;
        return (
          <button
            key={d.key}
            type="button"
            className={on ? 'pat-toggle pat-toggle-on' : 'pat-toggle'}
            title={d.hint}
            aria-pressed={on}
            onClick={() => withSnapshot(() => onToggle(togglePattern(active, d.key)))}
          >
            <svg width={14} height={14} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round" aria-hidden dangerouslySetInnerHTML={{ __html: d.svg }} />
            {d.label}
          </button>
        );
      })}
    </div>
  );
}
