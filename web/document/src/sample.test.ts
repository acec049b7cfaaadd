import { describe, expect, it } from 'vitest';
import { DocumentSchema, sampleCheckout } from './index';

describe('sampleCheckout', () => {
  it('is a valid document that keeps the sample fields the editor relies on', () => {
    const doc = sampleCheckout();
    expect(DocumentSchema.parse(doc)).toEqual(doc);
    expect(doc.id).toBe('sample-checkout');
    expect(doc.nodes.n3.runtime).toBe('Java \u00b7 Spring');
    expect(doc.flows!.f1.saga).toBe(false);
    expect(Object.keys(doc.edges)).toEqual(['e1', 'e2', 'e3', 'e4', 'e5', 'e6', 'e7']);
    for (const key of ['kind', 'purpose', 'texts', 'boxes', 'decisions']) expect(key in doc).toBe(false);
  });

  it('builds a fresh deep object on every call', () => {
    const a = sampleCheckout();
    const b = sampleCheckout();
    expect(a).toEqual(b);
    a.nodes.n3.contract!.replicas.value = 9;
    a.flows!.f1.steps[0].effects.push({ kind: 'call', target: 'x' });
    a.meta.modifiedAt = 'later';
    expect(sampleCheckout()).toEqual(b);
  });
});
