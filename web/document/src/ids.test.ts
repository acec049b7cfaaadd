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
