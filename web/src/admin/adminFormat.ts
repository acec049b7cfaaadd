import type { AdminStats, AdminUser } from './adminTypes';

// The console's pure rules: formatting, the funnel, the users table's filter and sort, the broadcast status.

export const fmtDate = (v: string | null | undefined) => (v ? v.slice(0, 10) : '—');
export const fmtDateTime = (v: string | null | undefined) => (v ? v.slice(0, 16).replace('T', ' ') : '—');

/**
 * a of b in whole percent, halves rounding up; "—" without a base. Scaling before dividing keeps an exact
 * half exact: (a / b) * 100 rounds twice and lands just below some halves (23 of 40 came out 57.49999…).
 */
export const pct = (a: number, b: number) => (b > 0 ? `${Math.round((a * 100) / b)}%` : '—');

export const countOf = (stats: AdminStats, name: string) => stats.eventTotals.find((e) => e.name === name)?.count ?? 0;

export interface FunnelStep {
  label: string;
  count: number;
  pct?: string;
}

export function funnelSteps(stats: AdminStats): FunnelStep[] {
  const visits = countOf(stats, 'landing_view');
  const opened = countOf(stats, 'editor_opened');
  const started = countOf(stats, 'diagram_started');
  const aha = countOf(stats, 'verify_run') + countOf(stats, 'ai_review');
  const accounts = countOf(stats, 'signup');
  return [
    { label: 'Landing visits', count: visits },
    { label: 'Opened editor', count: opened, pct: pct(opened, visits) },
    { label: 'Started a diagram (3+ components)', count: started, pct: pct(started, opened) },
    { label: 'Aha — ran Verify / AI review', count: aha, pct: pct(aha, started) },
    // Measured against the editor openings: accounts are made from the editor, not after an aha.
    { label: 'Created account', count: accounts, pct: pct(accounts, opened) },
  ];
}

export type UserSortKey = 'email' | 'createdAt' | 'lastActive' | 'docCount' | 'aiCalls' | 'country';
export interface UserSort {
  key: UserSortKey;
  desc: boolean;
}

export const INITIAL_USER_SORT: UserSort = { key: 'createdAt', desc: true };

/** A click on a header: the same key flips the direction, another starts descending. */
export const nextSort = (sort: UserSort, key: UserSortKey): UserSort => (sort.key === key ? { key, desc: !sort.desc } : { key, desc: true });

/** The users shown: those matching the search text (e-mail or name), in the sort's order. */
export function visibleUsers(users: AdminUser[], search: string, sort: UserSort): AdminUser[] {
  const q = search.trim().toLowerCase();
  const shown = q ? users.filter((u) => u.email.toLowerCase().includes(q) || (u.name ?? '').toLowerCase().includes(q)) : [...users];
  const value = (u: AdminUser) => u[sort.key] ?? '';
  return shown.sort((a, b) => {
    const x = value(a);
    const y = value(b);
    const order = typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y));
    return sort.desc ? -order : order;
  });
}

/** The status line after a broadcast, from its reply. */
export function broadcastStatus(reply: unknown): string {
  const r = (reply && typeof reply === 'object' ? reply : {}) as { error?: unknown; sent?: unknown; skipped?: unknown };
  if (r.error !== undefined && r.error !== null && r.error !== '') return String(r.error);
  const sent = typeof r.sent === 'number' ? r.sent : 0;
  const skipped = typeof r.skipped === 'number' && r.skipped !== 0 ? ` · ${r.skipped} failed` : '';
  return `sent to ${sent} subscriber${sent === 1 ? '' : 's'}${skipped}`;
}

export const SERIOUSNESS_SIGNALS: Record<string, string> = {
  substantial: 'more than 5 components',
  purposes: 'purposes written',
  contracts: 'contracts tuned',
  flows: 'flows declared',
  multiDay: 'edited across days',
};

export const signalsTooltip = (signals: Record<string, boolean>) =>
  Object.entries(signals)
    .map(([name, on]) => `${on ? '✓' : '·'} ${SERIOUSNESS_SIGNALS[name] ?? name}`)
    .join('\n');

/** A bar's share of its track in percent of the card's largest count (at least 1). */
export const barShare = (count: number, max: number) => (count / Math.max(max, 1)) * 100;
