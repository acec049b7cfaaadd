import { Fragment, useCallback, useEffect, useState } from 'react';
import { askConfirm, tell } from '../shared/prompt';
import { adminApi, errorMessage } from './adminApi';
import { fmtDate, INITIAL_USER_SORT, nextSort, visibleUsers, type UserSort, type UserSortKey } from './adminFormat';
import type { AdminDoc, AdminUser } from './adminTypes';
import { LoadError } from './AdminPieces';
import { openCloudDocAsAdmin } from './openCloudDocAsAdmin';

const COLUMNS: [string, UserSortKey | null][] = [
  ['Email', 'email'],
  ['Signed up', 'createdAt'],
  ['Verified', null],
  ['Last active', 'lastActive'],
  ['Diagrams', 'docCount'],
  ['AI calls', 'aiCalls'],
  ['Country', 'country'],
  ['Actions', null],
];

async function resend(user: AdminUser) {
  try {
    await adminApi(`/api/admin/users/${encodeURIComponent(user.id)}/resend-verification`, { method: 'POST' });
    await tell('Sent', `verification email resent to ${user.email}`);
  } catch (err) {
    await tell('Failed', errorMessage(err, 'error'));
  }
}

function UserDrawer({ user, docs }: { user: AdminUser; docs: AdminDoc[] }) {
  const own = docs.filter((d) => d.owner === user.email);
  return (
    <tr className="ad-drawer">
      <td colSpan={COLUMNS.length}>
        {own.length === 0 ? (
          <span className="ad-dim">no cloud diagrams</span>
        ) : (
          own.map((d) => (
            <button
              key={d.id}
              type="button"
              className="btn btn-mini"
              title={`${d.nodeCount} components · ${d.edgeCount} connections · view is audited`}
              onClick={() => void openCloudDocAsAdmin(d)}
            >
              {d.name} ({d.nodeCount})
            </button>
          ))
        )}
      </td>
    </tr>
  );
}

export function AdminUsers() {
  const [users, setUsers] = useState<AdminUser[] | null>(null);
  const [docs, setDocs] = useState<AdminDoc[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState<UserSort>(INITIAL_USER_SORT);
  const [open, setOpen] = useState<string | null>(null);

  const load = useCallback(() => {
    adminApi<{ users: AdminUser[] }>('/api/admin/users').then(
      (r) => setUsers(r.users ?? []),
      (err) => setError(errorMessage(err, 'error')),
    );
    adminApi<{ docs: AdminDoc[] }>('/api/admin/docs').then(
      (r) => setDocs(r.docs ?? []),
      () => undefined,
    );
  }, []);
  useEffect(load, [load]);

  if (error !== null) return <LoadError message={error} />;
  if (!users) return <div className="ad-dim">loading…</div>;

  const remove = async (user: AdminUser) => {
    const first = await askConfirm(
      `Delete ${user.email}?`,
      `Their account, ${user.docCount} cloud diagram(s), folders and history are permanently removed. This cannot be undone.`,
    );
    if (!first || !(await askConfirm('Absolutely sure?', 'Last chance — permanent.'))) return;
    try {
      await adminApi(`/api/admin/users/${encodeURIComponent(user.id)}`, { method: 'DELETE' });
      load();
    } catch (err) {
      await tell('Delete failed', errorMessage(err, 'error'));
    }
  };

  return (
    <div className="ad-card">
      <div className="ad-card-head">
        <h3>Users ({users.length})</h3>
        <input className="ad-search" placeholder="search email or name…" value={search} onChange={(e) => setSearch(e.target.value)} />
      </div>
      <div className="ad-table-wrap">
        <table className="ad-table ad-clickable">
          <thead>
            <tr>
              {COLUMNS.map(([label, key]) =>
                key ? (
                  <th key={label} className="ad-sortable" onClick={() => setSort(nextSort(sort, key))}>
                    {label}
                    {sort.key === key ? (sort.desc ? ' ↓' : ' ↑') : ''}
                  </th>
                ) : (
                  <th key={label}>{label}</th>
                ),
              )}
            </tr>
          </thead>
          <tbody>
            {visibleUsers(users, search, sort).map((u) => (
              <Fragment key={u.id}>
                <tr onClick={() => setOpen(open === u.id ? null : u.id)}>
                  <td>
                    {u.email}
                    {u.isAdmin && <span className="ad-badge">admin</span>}
                    {u.name && <span className="ad-dim"> · {u.name}</span>}
                  </td>
                  <td>{fmtDate(u.createdAt)}</td>
                  <td>{u.verified ? 'yes' : 'no'}</td>
                  <td>{fmtDate(u.lastActive)}</td>
                  <td>{u.docCount}</td>
                  <td>{u.aiCalls}</td>
                  <td>{u.country || '—'}</td>
                  <td className="ad-actions" onClick={(e) => e.stopPropagation()}>
                    {!u.verified && (
                      <button type="button" className="btn btn-mini" onClick={() => void resend(u)}>
                        resend verify
                      </button>
                    )}
                    {!u.isAdmin && (
                      <button type="button" className="btn btn-mini btn-danger" onClick={() => void remove(u)}>
                        delete
                      </button>
                    )}
                  </td>
                </tr>
                {open === u.id && <UserDrawer user={u} docs={docs} />}
              </Fragment>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
