import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Icon, IconPack } from './icon';
import {
  ICONS,
  ICON_BY_KEY,
  ICON_GROUPS,
  genericKind,
  groupIcons,
  iconsVersion,
  isPackRegistered,
  registerPack,
  subscribeIcons,
  unregisterPack,
} from './registry';

const packIcon = (key: string, category: string, behavesAs: string): Icon => ({
  key,
  label: key,
  category,
  svg: '',
  syn: [],
  behavesAs,
  full: true,
  vb: '0 0 24 24',
});

const ALPHA: IconPack = {
  id: 'alpha',
  name: 'Alpha',
  icons: [packIcon('alpha.q', 'Alpha', 'queue'), packIcon('alpha.db', 'Alpha', 'database')],
};
const BETA: IconPack = { id: 'beta', name: 'Beta', icons: [packIcon('beta.lb', 'Beta', 'lb')] };

const groupNames = () => ICON_GROUPS.map((g) => g.name);

afterEach(() => {
  unregisterPack('alpha');
  unregisterPack('beta');
  unregisterPack('dup');
});

describe('the built-in catalogue', () => {
  it('has 112 icons in 12 groups, Clients first and AI last, with the second run appended per group', () => {
    expect(ICONS).toHaveLength(112);
    expect(groupNames()).toEqual([
      'Clients', 'Compute', 'Data', 'Network', 'Messaging', 'Platform',
      'Observability', 'Security', 'AI / ML', 'Integration', 'Cloud', 'AI',
    ]);
    expect(ICON_GROUPS.map((g) => g.icons.length)).toEqual([11, 13, 16, 12, 11, 11, 7, 9, 5, 10, 6, 1]);
    expect(ICON_GROUPS[0].icons.map((i) => i.key)).toEqual([
      'user', 'users', 'browser', 'mobile', 'desktop', 'iot', 'terminal', 'tv', 'watch', 'kiosk', 'partnerapi',
    ]);
  });

  it('gives every icon a unique lower-case key, 3 to 8 lower-case synonyms, 453 in all, and no pack fields', () => {
    expect(new Set(ICONS.map((i) => i.key)).size).toBe(112);
    for (const icon of ICONS) {
      expect(icon.key).toMatch(/^[a-z0-9]+$/);
      expect(icon.syn.length, icon.key).toBeGreaterThanOrEqual(3);
      expect(icon.syn.length, icon.key).toBeLessThanOrEqual(8);
      for (const s of icon.syn) expect(s, icon.key).toMatch(/^[a-z0-9]+(-[a-z0-9]+)*$/);
      expect(Object.keys(icon)).toEqual(['key', 'label', 'category', 'svg', 'syn']);
    }
    expect(ICONS.reduce((n, i) => n + i.syn.length, 0)).toBe(453);
  });

  it('keeps both Document DB icons', () => {
    expect(ICON_BY_KEY.nosql?.label).toBe('Document DB');
    expect(ICON_BY_KEY.mongodb?.label).toBe('Document DB');
  });

  it('finds nothing for keys that name Object members', () => {
    expect(ICON_BY_KEY['constructor']).toBeUndefined();
    expect(ICON_BY_KEY['__proto__']).toBeUndefined();
    expect(genericKind('toString')).toBe('toString');
  });
});

describe('groupIcons', () => {
  it('groups by category in first-appearance order and keeps list order within a group', () => {
    const [a, b, c] = [packIcon('a', 'X', ''), packIcon('b', 'Y', ''), packIcon('c', 'X', '')];
    expect(groupIcons([a, b, c])).toEqual([
      { name: 'X', icons: [a, c] },
      { name: 'Y', icons: [b] },
    ]);
    expect(groupIcons([])).toEqual([]);
  });
});

describe('registerPack and unregisterPack', () => {
  it('appends pack icons and their group, keeping list identities, and bumps the counter once', () => {
    const icons = ICONS;
    const groups = ICON_GROUPS;
    const before = iconsVersion();
    registerPack(ALPHA);
    expect(ICONS).toBe(icons);
    expect(ICON_GROUPS).toBe(groups);
    expect(ICONS.slice(-2).map((i) => i.key)).toEqual(['alpha.q', 'alpha.db']);
    expect(ICON_BY_KEY['alpha.q']).toBe(ALPHA.icons[0]);
    expect(groupNames().at(-1)).toBe('Alpha');
    expect(isPackRegistered('alpha')).toBe(true);
    expect(iconsVersion()).toBe(before + 1);
  });

  it('does nothing when the pack id is already registered', () => {
    registerPack(ALPHA);
    const listener = vi.fn();
    const unsubscribe = subscribeIcons(listener);
    const before = iconsVersion();
    registerPack({ ...ALPHA, icons: [packIcon('alpha.extra', 'Alpha', 'queue')] });
    unsubscribe();
    expect(listener).not.toHaveBeenCalled();
    expect(iconsVersion()).toBe(before);
    expect(ICON_BY_KEY['alpha.extra']).toBeUndefined();
    expect(ICONS).toHaveLength(114);
  });

  it('moves a pack group to the end when it is registered again after removal', () => {
    registerPack(ALPHA);
    registerPack(BETA);
    expect(groupNames().slice(-2)).toEqual(['Alpha', 'Beta']);
    unregisterPack('alpha');
    expect(ICON_BY_KEY['alpha.q']).toBeUndefined();
    expect(ICONS).toHaveLength(113);
    registerPack(ALPHA);
    expect(groupNames().slice(-2)).toEqual(['Beta', 'Alpha']);
    expect(ICONS.slice(-2).map((i) => i.key)).toEqual(['alpha.q', 'alpha.db']);
  });

  it('skips icons whose key is already in the catalogue, keeping the one already there', () => {
    const server = ICON_BY_KEY.server;
    registerPack({ id: 'dup', name: 'Dup', icons: [packIcon('server', 'Dup', 'vm'), packIcon('dup.q', 'Dup', 'vm')] });
    expect(ICON_BY_KEY.server).toBe(server);
    expect(ICONS.filter((i) => i.key === 'server')).toHaveLength(1);
    expect(ICON_BY_KEY['dup.q']?.category).toBe('Dup');
    expect(genericKind('server')).toBe('server');
  });

  it('removes nothing for an unknown id, and bumps the counter for a registered pack without icons', () => {
    const before = iconsVersion();
    unregisterPack('nope');
    expect(iconsVersion()).toBe(before);
    registerPack({ id: 'dup', name: 'Empty', icons: [] });
    unregisterPack('dup');
    expect(iconsVersion()).toBe(before + 2);
    expect(ICONS).toHaveLength(112);
    expect(groupNames()).toHaveLength(12);
  });

  it('calls listeners in subscription order after the registry is complete, and lets them unsubscribe', () => {
    const seen: string[] = [];
    let offFirst = () => {};
    offFirst = subscribeIcons(() => {
      seen.push(`first:${ICON_BY_KEY['beta.lb'] ? 'in' : 'out'}:${groupNames().at(-1)}`);
      offFirst();
    });
    const offSecond = subscribeIcons(() => seen.push('second'));
    registerPack(BETA);
    unregisterPack('beta');
    offSecond();
    expect(seen).toEqual(['first:in:Beta', 'second', 'second']);
  });
});

describe('genericKind', () => {
  it.each([
    ['', ''],
    ['server', 'server'],
    ['foo.bar', 'foo.bar'],
  ])('maps %j to %j', (type, kind) => {
    expect(genericKind(type)).toBe(kind);
  });

  it('follows a pack icon to its built-in kind only while the pack is registered', () => {
    expect(genericKind('alpha.q')).toBe('alpha.q');
    registerPack(ALPHA);
    expect(genericKind('alpha.q')).toBe('queue');
    unregisterPack('alpha');
    expect(genericKind('alpha.q')).toBe('alpha.q');
  });
});
