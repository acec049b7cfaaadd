import { useEffect, useState } from 'react';
import { adminApi, errorMessage } from './adminApi';
import { fmtDate, signalsTooltip } from './adminFormat';
import type { AdminDoc } from './adminTypes';
import { LoadError } from './AdminPieces';
import { openCloudDocAsAdmin } from './openCloudDocAsAdmin';

const pillClass = (score: number) => (score >= 3 ? 'ad-pill ad-pill-green' : score >= 1 ? 'ad-pill ad-pill-amber' : 'ad-pill');

export function AdminDiagrams() {
  const [docs, setDocs] = useState<AdminDoc[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    adminApi<{ docs: AdminDoc[] }>('/api/admin/docs').then(
      (r) => live && setDocs(r.docs ?? []),
      (err) => live && setError(errorMessage(err, 'error')),
    );
    return () => {
      live = false;
    };
  }, []);

  if (error !== null) return <LoadError message={error} />;
  if (!docs) return <div className="ad-dim">loading…</div>;
  return (
    <div className="ad-card">
      <div className="ad-card-head">
        <h3>Cloud diagrams ({docs.length})</h3>
        <span className="ad-dim">seriousness = components + purposes + contracts + flows + multi-day edits · opening a diagram is audited</span>
      </div>
      <div className="ad-table-wrap">
        <table className="ad-table">
          <thead>
            <tr>
              {['Name', 'Owner', 'Kind', 'Created', 'Modified', 'Nodes', 'Edges', 'Serious?', ''].map((h, i) => (
                <th key={i}>{h}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {docs.map((d) => (
              <tr key={`${d.ownerId}/${d.id}`}>
                <td>{d.name}</td>
                <td>{d.owner}</td>
                <td>{d.kind}</td>
                <td>{fmtDate(d.createdAt)}</td>
                <td>{fmtDate(d.modifiedAt)}</td>
                <td>{d.nodeCount}</td>
                <td>{d.edgeCount}</td>
                <td>
                  <span className={pillClass(d.score)} title={signalsTooltip(d.signals ?? {})}>
                    {d.score}/5
                  </span>
                </td>
                <td>
                  <button type="button" className="btn btn-mini" onClick={() => void openCloudDocAsAdmin(d)}>
                    open
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="ad-dim ad-foot">
        Only diagrams synchronised to the cloud are listed: local-only documents never reach the server. Every view of a
        diagram’s content is written to the audit trail.
      </p>
    </div>
  );
}
