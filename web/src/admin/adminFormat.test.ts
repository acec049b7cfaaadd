import { describe, expect, it } from 'vitest';
import { broadcastStatus, fmtDate, fmtDateTime, funnelSteps, nextSort, pct, signalsTooltip, visibleUsers, INITIAL_USER_SORT, type UserSort } from './adminFormat';
import type { AdminStats, AdminUser } from './adminTypes';

const stats = (counts: Record<string, number>): AdminStats => ({
  totals: { users: 0, verified: 0, active7: 0, docs: 0, shares: 0 },
  window: 30,
  eventTotals: Object.entries(counts).map(([name, count]) => ({ name, count })),
  report: [],
  aiByProvider: [],
  exportsByFormat: [],
  packsByVendor: [],
  countries: [],
});

describe('funnel', () => {
  it.each([
    [
      'a normal week',
      { landing_view: 200, editor_opened: 80, diagram_started: 30, verify_run: 10, ai_review: 5, signup: 8 },
      [[200, undefined], [80, '40%'], [30, '38%'], [15, '50%'], [8, '10%']],
    ],
    ['no editor openings', { landing_view: 5, signup: 2 }, [[5, undefined], [0, '0%'], [0, '—'], [0, '—'], [2, '—']]],
    ['more accounts than openings', { landing_view: 0, editor_opened: 2, signup: 3 }, [[0, undefined], [2, '—'], [0, '0%'], [0, '—'], [3, '150%']]],
  ])('%s', (_, counts, expected) => {
    expect(funnelSteps(stats(counts)).map((s) => [s.count, s.pct])).toEqual(expected);
  });

  it.each([
    [1, 8, '13%'],
    [1, 200, '1%'],
    [1, 3, '33%'],
    [2, 3, '67%'],
    [23, 40, '58%'],
    [1, 200, '1%'],
    [0, 0, '—'],
  ])('%i of %i is %s (halves up)', (a, b, text) => {
    expect(pct(a, b)).toBe(text);
  });

  it('matches whole-number arithmetic for every count up to twice a base of at most 400, exact halves included', () => {
    let halves = 0;
    const wrong: string[] = [];
    for (let b = 1; b <= 400; b++) {
      for (let a = 0; a <= 2 * b; a++) {
        // round-half-up of 100a/b is floor((200a + b) / 2b), done in integers
        const expected = `${Math.floor((200 * a + b) / (2 * b))}%`;
        if ((200 * a) % (2 * b) === b) halves++;
        if (pct(a, b) !== expected) wrong.push(`${a}/${b}: ${pct(a, b)} not ${expected}`);
      }
    }
    expect(wrong).toEqual([]);
    expect(halves).toBeGreaterThan(100);
  });
});

const user = (email: string, createdAt: string, extra: Partial<AdminUser> = {}): AdminUser => ({
  id: email,
  email,
  isAdmin: false,
  verified: true,
  createdAt,
  lastActive: createdAt,
  docCount: 0,
  aiCalls: 0,
  ...extra,
});
const USERS = [
  user('bea@x.test', '2026-01-02', { docCount: 10, name: 'Zed' }),
  user('adam@x.test', '2026-01-03', { docCount: 9 }),
  user('carl@y.test', '2026-01-01', { docCount: 2, country: 'FR' }),
];

describe('users table', () => {
  it.each<[string, string, UserSort, string[]]>([
    ['newest first at mount', '', INITIAL_USER_SORT, ['adam', 'bea', 'carl']],
    ['oldest first', '', { key: 'createdAt', desc: false }, ['carl', 'bea', 'adam']],
    ['numbers as numbers, not text', '', { key: 'docCount', desc: true }, ['bea', 'adam', 'carl']],
    ['e-mail descending', '', { key: 'email', desc: true }, ['carl', 'bea', 'adam']],
    ['a missing country as the empty text', '', { key: 'country', desc: false }, ['bea', 'adam', 'carl']],
    ['filtered by address', ' X.TEST ', INITIAL_USER_SORT, ['adam', 'bea']],
    ['filtered by name', 'zed', INITIAL_USER_SORT, ['bea']],
  ])('%s', (_, search, sort, names) => {
    expect(visibleUsers(USERS, search, sort).map((u) => u.email.split('@')[0])).toEqual(names);
  });

  it('a header click flips its own key and starts another descending', () => {
    const once = nextSort(INITIAL_USER_SORT, 'createdAt');
    expect(once).toEqual({ key: 'createdAt', desc: false });
    const email = nextSort(once, 'email');
    expect(email).toEqual({ key: 'email', desc: true });
    expect(nextSort(email, 'email')).toEqual({ key: 'email', desc: false });
  });
});

describe('texts', () => {
  it.each([
    [{ sent: 1 }, 'sent to 1 subscriber'],
    [{ sent: 3, skipped: 2 }, 'sent to 3 subscribers · 2 failed'],
    [{ sent: 0, skipped: 0 }, 'sent to 0 subscribers'],
    [{}, 'sent to 0 subscribers'],
    [{ error: 'no subject' }, 'no subject'],
  ])('broadcast reply %j reads %s', (reply, text) => {
    expect(broadcastStatus(reply)).toBe(text);
  });

  it.each([
    [fmtDate('2026-03-04T05:06:07.000Z'), '2026-03-04'],
    [fmtDate(''), '—'],
    [fmtDate(undefined), '—'],
    [fmtDateTime('2026-03-04T05:06:07.000Z'), '2026-03-04 05:06'],
    [fmtDateTime(null), '—'],
  ])('%s', (shown, text) => {
    expect(shown).toBe(text);
  });

  it('the seriousness tooltip has one line per signal in the object’s order, unknown names as they are', () => {
    expect(signalsTooltip({ flows: true, substantial: false, brandNew: true })).toBe('✓ flows declared\n· more than 5 components\n✓ brandNew');
  });
});
