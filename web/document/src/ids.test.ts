import { describe, expect, it } from 'vitest';
import { newDocId, newElementId } from './ids';

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe('ids', () => {
  it('makes UUIDs for documents and 8 hex digits for elements, distinct within a millisecond', () => {
    expect(newDocId()).toMatch(UUID);
    const ids = new Set(Array.from({ length: 50 }, newElementId));
    expect(ids.size).toBe(50);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}$/);
  });

  it('draws again rather than give an all-decimal element id, which objects would list first', () => {
    const drawn = ['12345678-0000-4000-8000-000000000000', '01234567-0000-4000-8000-000000000000', '1234567a-0000-4000-8000-000000000000'];
    Object.defineProperty(crypto, 'randomUUID', { value: () => drawn.shift(), configurable: true });
    try {
      expect(newElementId()).toBe('1234567a');
    } finally {
      delete (crypto as { randomUUID?: unknown }).randomUUID;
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
