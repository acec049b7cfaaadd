import { barShare } from './adminFormat';
import type { BarRow } from './adminTypes';

export function StatTile({ label, value, sub }: { label: string; value: number; sub?: string }) {
  return (
    <div className="ad-tile">
      <div className="ad-tile-value">{value.toLocaleString()}</div>
      <div className="ad-tile-label">{label}</div>
      {sub !== undefined && <div className="ad-tile-sub">{sub}</div>}
    </div>
  );
}

export function BarCard({ title, rows }: { title: string; rows: BarRow[] }) {
  const max = Math.max(1, ...rows.map((r) => r.count));
  return (
    <div className="ad-card">
      <h3>{title}</h3>
      {rows.length === 0 ? (
        <div className="ad-dim">no data yet</div>
      ) : (
        rows.map((r) => (
          <div key={r.k} className="ad-bar-row">
            <span className="ad-bar-key" title={r.k}>
              {r.k}
            </span>
            <span className="ad-bar-track">
              <span className="ad-bar" style={{ width: `${barShare(r.count, max)}%` }} />
            </span>
            <span className="ad-bar-count">{r.count.toLocaleString()}</span>
          </div>
        ))
      )}
    </div>
  );
}

/** The tab's error in place of its content. */
export function LoadError({ message }: { message: string }) {
  return <div className="ad-error">✗ {message}</div>;
}
