import { useEffect, useState } from 'react';
import { adminApi } from './adminApi';
import { fmtDateTime } from './adminFormat';
import type { AuditEntry } from './adminTypes';

export function AuditTrail() {
  const [entries, setEntries] = useState<AuditEntry[]>([]);
  useEffect(() => {
    let live = true;
    adminApi<{ audit: AuditEntry[] }>('/api/admin/audit').then(
      (r) => live && setEntries(r.audit ?? []),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  return (
    <div className="ad-card">
      <h3>Audit trail (last 200 admin actions)</h3>
      <div className="ad-table-wrap">
        <table className="ad-table">
          <thead>
            <tr>
              <th>When</th>
              <th>Admin</th>
              <th>Action</th>
              <th>Target</th>
              <th>Detail</th>
            </tr>
          </thead>
          <tbody>
            {entries.length === 0 ? (
              <tr>
                <td colSpan={5} className="ad-empty">
                  no admin actions recorded yet
                </td>
              </tr>
            ) : (
              entries.map((e, i) => (
                <tr key={i}>
                  <td>{fmtDateTime(e.created_at)}</td>
                  <td>{e.admin_email}</td>
                  <td>{e.action}</td>
                  <td>{e.target || '—'}</td>
                  <td>{e.detail || '—'}</td>
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}
