import { afterEach, describe, expect, it, vi } from 'vitest';
import type { IconPack } from './icon';
import { PACK_LOADERS } from './iconPacks';
import { ICONS, ICON_GROUPS, genericKind, isPackRegistered, unregisterPack } from './registry';
import { PACKS_STORAGE_KEY, createPackControl, packIdOf, type PackLoader } from './packControl';

function memoryStorage(initial?: string) {
  const data = new Map<string, string>();
  if (initial !== undefined) data.set(PACKS_STORAGE_KEY, initial);
  return {
    data,
    getItem: (k: string) => data.get(k) ?? null,
    setItem: vi.fn((k: string, v: string) => void data.set(k, v)),
  };
}

const tinyPack = (id: string): IconPack => ({
  id,
  name: id,
  icons: [{ key: `${id}.one`, label: 'One', category: id, svg: '', syn: [], behavesAs: 'queue', full: true, vb: '0 0 24 24' }],
});

function setup(opts: { stored?: string; loaders?: Record<string, PackLoader> } = {}) {
  const storage = memoryStorage(opts.stored);
  const track = vi.fn();
  const loads: string[] = [];
  const loaders =
    opts.loaders ??
    Object.fromEntries(
      ['aws', 'azure', 'gcp', 'oci'].map((id) => [
        id,
        async () => {
          loads.push(id);
          return { PACK: tinyPack(id) };
        },
      ]),
    );
  const control = createPackControl({ loaders, storage: () => storage, track });
  const stored = () => storage.data.get(PACKS_STORAGE_KEY);
  return { control, storage, track, loads, stored };
}

afterEach(() => {
  for (const id of ['aws', 'azure', 'gcp', 'oci']) unregisterPack(id);
});

describe('packIdOf', () => {
  it.each([
    ['server', undefined],
    ['aws.sqs', 'aws'],
    ['a.b.c', 'a'],
    ['.aws', undefined],
    ['', undefined],
  ])('%j → %j', (type, id) => {
    expect(packIdOf(type)).toBe(id);
  });
});

describe('enabledPacks', () => {
  it.each([
    [undefined, []],
    ['not json', []],
    ['{}', []],
    ['"aws"', []],
    ['["aws", "x", 3]', ['aws']],
    ['["gcp", "aws"]', ['gcp', 'aws']],
  ])('reads %j as %j without rewriting it', (stored, ids) => {
    const { control, storage } = setup({ stored });
    expect(control.enabledPacks()).toEqual(ids);
    expect(storage.setItem).not.toHaveBeenCalled();
  });

  it('reads nothing when storage itself throws', () => {
    const control = createPackControl({
      loaders: {},
      storage: () => {
        throw new Error('denied');
      },
      track: () => {},
    });
    expect(control.enabledPacks()).toEqual([]);
    expect(() => control.saveEnabledPacks(['aws'])).not.toThrow();
  });
});

describe('enablePack and disablePack', () => {
  it('loads, registers, reports and appends the pack to the stored list', async () => {
    const { control, track, stored } = setup({ stored: '["gcp"]' });
    await control.enablePack('aws');
    expect(isPackRegistered('aws')).toBe(true);
    expect(genericKind('aws.one')).toBe('queue');
    expect(track).toHaveBeenCalledWith('pack_enabled', { vendor: 'aws' });
    expect(stored()).toBe('["gcp","aws"]');
  });

  it('does nothing for a pack that is already on: no load, no event, storage untouched', async () => {
    const { control, track, storage, loads } = setup();
    await control.enablePack('aws');
    track.mockClear();
    storage.setItem.mockClear();
    await control.enablePack('aws');
    expect(loads).toEqual(['aws']);
    expect(track).not.toHaveBeenCalled();
    expect(storage.setItem).not.toHaveBeenCalled();
  });

  it('registers overlapping enables of one pack once and reports each', async () => {
    const { control, track, stored } = setup();
    await Promise.all([control.enablePack('aws'), control.enablePack('aws')]);
    expect(ICONS.filter((i) => i.key === 'aws.one')).toHaveLength(1);
    expect(track).toHaveBeenCalledTimes(2);
    expect(stored()).toBe('["aws"]');
  });

  it.each([
    ['a loader that fails', 'aws', { aws: () => Promise.reject(new Error('offline')) }, 'offline'],
    ['an id without a loader', 'nope', {}, 'unknown icon pack'],
    ['an id naming an Object member', 'constructor', {}, 'unknown icon pack'],
  ])('rejects for %s with no side effects', async (_name, id, loaders, message) => {
    const { control, track, storage } = setup({ loaders: loaders as Record<string, PackLoader> });
    const version = ICONS.length;
    await expect(control.enablePack(id)).rejects.toThrow(message);
    expect(isPackRegistered(id)).toBe(false);
    expect(ICONS).toHaveLength(version);
    expect(track).not.toHaveBeenCalled();
    expect(storage.setItem).not.toHaveBeenCalled();
  });

  it('disabling removes the pack and its id only, and node types keep resolving to themselves', async () => {
    const { control, stored } = setup({ stored: '["aws","gcp"]' });
    await control.restorePacks();
    expect(genericKind('gcp.one')).toBe('queue');
    control.disablePack('gcp');
    expect(stored()).toBe('["aws"]');
    expect(isPackRegistered('gcp')).toBe(false);
    expect(genericKind('gcp.one')).toBe('gcp.one');
    expect(isPackRegistered('aws')).toBe(true);
  });
});

describe('restorePacks', () => {
  it('enables nothing and writes nothing without a stored key', async () => {
    const { control, storage, loads } = setup();
    await control.restorePacks();
    expect(loads).toEqual([]);
    expect(storage.setItem).not.toHaveBeenCalled();
  });

  it('rejects when one stored pack fails, but only after the others have loaded', async () => {
    let release = () => {};
    const slow = new Promise<void>((resolve) => (release = resolve));
    const { control } = setup({
      stored: '["azure","aws"]',
      loaders: {
        azure: () => Promise.reject(new Error('offline')),
        aws: async () => {
          await slow;
          return { PACK: tinyPack('aws') };
        },
      },
    });
    const restored = control.restorePacks();
    let settled = false;
    restored.catch(() => (settled = true));
    await new Promise((r) => setTimeout(r, 0));
    expect(settled).toBe(false);
    release();
    await expect(restored).rejects.toThrow('offline');
    expect(isPackRegistered('aws')).toBe(true);
    expect(isPackRegistered('azure')).toBe(false);
  });
});

describe('ensurePacksFor', () => {
  it('enables each known pack named by a node type once', async () => {
    const { control, loads, stored, track } = setup();
    const node = (type: string) => ({ type, label: type, x: 0, y: 0 });
    const nodes = { a: node('aws.sqs'), b: node('aws.ec2'), c: node('server'), d: node('foo.bar') };
    await control.ensurePacksFor({ nodes });
    expect(loads).toEqual(['aws']);
    expect(track).toHaveBeenCalledTimes(1);
    expect(stored()).toBe('["aws"]');
  });
});

describe('the bundled packs', () => {
  it('after enabling "oci" the last catalogue group is "Oracle Cloud" with 12 icons', async () => {
    const { control } = setup({ loaders: PACK_LOADERS });
    await control.enablePack('oci');
    const last = ICON_GROUPS.at(-1);
    expect(last?.name).toBe('Oracle Cloud');
    expect(last?.icons).toHaveLength(12);
  });

  it('resolve aws.sqs to a queue only while the AWS pack is on', async () => {
    const { control } = setup({ loaders: PACK_LOADERS });
    expect(genericKind('aws.sqs')).toBe('aws.sqs');
    await control.enablePack('aws');
    expect(genericKind('aws.sqs')).toBe('queue');
    control.disablePack('aws');
    expect(genericKind('aws.sqs')).toBe('aws.sqs');
  });
});
