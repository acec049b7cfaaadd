import type { TraceEntry } from '../simTypes';
import { traceLine } from './flowTexts';

/** One trace, line by line in recording order. */
export function TraceView({ trace }: { trace: readonly TraceEntry[] }) {
  return (
    <div className="trace">
      {trace.map((entry) => {
        const line = traceLine(entry);
        return (
          <div key={entry.seq} className={line.modifier ? `trace-line ${line.modifier}` : 'trace-line'}>
            <span className="trace-t">{line.time}</span> {line.text}
          </div>
        );
      })}
    </div>
  );
}
