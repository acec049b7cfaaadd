import { useEffect, useState } from 'react';
import { adminApi, errorMessage } from './adminApi';
import { funnelSteps } from './adminFormat';
import type { AdminStats } from './adminTypes';
import { BarCard, LoadError, StatTile } from './AdminPieces';

export const DAILY_COLUMNS: [string, string][] = [
  ['landing_view', 'Visits'],
  ['editor_opened', 'Editor opens'],
  ['diagram_started', 'Diagrams started'],
  ['diagrams', 'Diagrams created'],
  ['verify_run', 'Verify runs'],
  ['ai_review', 'AI reviews'],
  ['accounts', 'New accounts'],
];

export function AdminOverview({ windowDays }: { windowDays: number }) {
  const [stats, setStats] = useState<AdminStats | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    // The figures on screen stay until the new window's arrive.
    setError(null);
    adminApi<AdminStats>(`/api/admin/stats?days=${windowDays}`).then(
      (s) => live && setStats(s),
      (err) => live && setError(errorMessage(err, 'error')),
    );
    return () => {
      live = false;
    };
  }, [windowDays]);

  if (error !== null) return <LoadError message={error} />;
  if (!stats) return <div className="ad-dim">loading…</div>;
  const { totals } = stats;
  return (
    <>
      <div className="ad-tiles">
        <StatTile label="accounts" value={totals.users} sub={`${totals.verified} verified`} />
        <StatTile label="active users (7d)" value={totals.active7} sub="edited a diagram" />
        <StatTile label="diagrams (cloud)" value={totals.docs} />
        <StatTile label="share links" value={totals.shares} />
      </div>
      <div className="ad-card">
        <h3>Funnel — last {stats.window} days</h3>
        <div className="ad-funnel">
          {funnelSteps(stats).map((step) => (
            <div key={step.label} className="ad-step">
              <div className="ad-step-count">{step.count.toLocaleString()}</div>
              <div className="ad-step-label">{step.label}</div>
              {step.pct !== undefined && <div className="ad-step-pct">{step.pct}</div>}
            </div>
          ))}
        </div>
      </div>
      <div className="ad-card">
        <h3>Date-wise report</h3>
        <div className="ad-table-wrap">
          <table className="ad-table">
            <thead>
              <tr>
                <th>Day</th>
                {DAILY_COLUMNS.map(([, title]) => (
                  <th key={title}>{title}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {stats.report.length === 0 ? (
                <tr>
                  <td colSpan={DAILY_COLUMNS.length + 1} className="ad-empty">
                    no activity in this window yet
                  </td>
                </tr>
              ) : (
                stats.report.map((row) => (
                  <tr key={row.day}>
                    <td>{row.day}</td>
                    {DAILY_COLUMNS.map(([name]) => (
                      <td key={name}>{row[name] ?? ''}</td>
                    ))}
                  </tr>
                ))
              )}
            </tbody>
          </table>
        </div>
      </div>
      <div className="ad-bars">
        <BarCard title="Feature usage (events)" rows={stats.eventTotals.map((e) => ({ k: e.name, count: e.count }))} />
        <BarCard title="AI calls by provider — pricing signal" rows={stats.aiByProvider} />
        <BarCard title="Exports by format" rows={stats.exportsByFormat} />
        <BarCard title="Icon packs enabled" rows={stats.packsByVendor} />
        <BarCard title="Countries (visits)" rows={stats.countries} />
      </div>
      <p className="ad-dim ad-foot">first-party &amp; anonymous: allowlisted event names only, no IPs, no fingerprints, no diagram contents.</p>
    </>
  );
}
