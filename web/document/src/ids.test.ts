import { describe, expect, it, vi } from 'vitest';
import { newDocId, newElementId } from './ids';

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe('ids', () => {
  it('makes UUIDs for documents and 8 hex digits for elements, distinct within a millisecond', () => {
    expect(newDocId()).toMatch(UUID);
    // More than one block of random words.
    const ids = new Set(Array.from({ length: 3000 }, newElementId));
    expect(ids.size).toBe(3000);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}$/);
  });

  it('draws again rather than give an all-decimal element id, which objects would list first', async () => {
    vi.resetModules();
    const spy = vi.spyOn(crypto, 'getRandomValues').mockImplementation((a: ArrayBufferView) => {
      (a as Uint32Array).set([0x12345678, 0x01234567, 0x0000abcd]);
      return a;
    });
    try {
      const fresh = await import('./ids');
      expect(fresh.newElementId()).toBe('0000abcd');
    } finally {
      spy.mockRestore();
    }
  });

  it('gives each drawn word as its 8 hex digits, passing over exactly the all-decimal ones', async () => {
    // Digits at the edges of 0-9 and a-f in every place, then random words.
    const words = [0x99999999, 0x9999999a, 0x80000000, 0x8c000000, 0x0000000f, 0xa0000000, 0x08080808, 0x09a90909, 0xffffffff, 0];
    let s = 12345;
    for (let i = 0; i < 1000; i++) words.push((s = (s * 1103515245 + 12345) >>> 0));
    words.push(0xabcdef01);
    vi.resetModules();
    const spy = vi.spyOn(crypto, 'getRandomValues').mockImplementation((a: ArrayBufferView) => {
      (a as Uint32Array).set(words);
      return a;
    });
    try {
      const fresh = await import('./ids');
      const hex = words.map((w) => w.toString(16).padStart(8, '0'));
      const expected = hex.filter((id) => !/^[0-9]+$/.test(id));
      expect(expected.length).toBeLessThan(hex.length - 4);
      expect(expected.map(() => fresh.newElementId())).toEqual(expected);
    } finally {
      spy.mockRestore();
    }
  });

  it('falls back to getRandomValues where randomUUID is missing', () => {
    // Shadow the prototype's method the way a plain-http page lacks it.
    Object.defineProperty(crypto, 'randomUUID', { value: undefined, configurable: true });
    try {
      const a = newDocId();
      expect(a).toMatch(UUID);
      expect(newDocId()).not.toBe(a);
    } finally {
      delete (crypto as { randomUUID?: unknown }).randomUUID;
    }
    expect(typeof crypto.randomUUID).toBe('function');
  });
});
