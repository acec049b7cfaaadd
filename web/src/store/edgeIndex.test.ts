import { describe, expect, it } from 'vitest';
import { mapEntries, type Edge } from '@vantrel/document';
import { putRecords, removeRecords } from './docHistory';
import { edgesAt } from './edgeIndex';

type Edges = Readonly<Record<string, Edge>>;
const edge = (from: string, to: string): Edge => ({ from, to, fromSide: 'right', toSide: 'left' });

/** What a pass over every edge answers. */
const reference = (edges: Edges, nodes: string[]) =>
  new Set(mapEntries(edges).filter(([, e]) => nodes.includes(e.from) || nodes.includes(e.to)).map(([id]) => id));

describe('edgesAt', () => {
  it('answers as a pass over every edge, for every version of random edits, re-attachments and returns to old versions', () => {
    let seed = 11;
    const random = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return (seed >>> 8) % n;
    };
    const nodes = Array.from({ length: 12 }, (_, i) => `n${i}`);
    const pick = () => nodes[random(nodes.length)];
    const first: Edges = Object.fromEntries(Array.from({ length: 20 }, (_, i) => [`e${i}`, edge(pick(), pick())]));
    const versions: Edges[] = [first];
    let removed = 0;
    for (let step = 0; step < 400; step++) {
      // Mostly from the newest version, sometimes from an old one, as an edit after undo does.
      const from = versions[random(8) === 0 ? random(versions.length) : versions.length - 1];
      const ids = Object.keys(from);
      let next: Edges;
      const op = random(4);
      if (op === 0 && ids.length > 0) {
        next = removeRecords(from, [ids[random(ids.length)], ids[random(ids.length)]]);
        removed++;
      } else if (op === 1 && ids.length > 0) {
        next = putRecords(from, [[ids[random(ids.length)], edge(pick(), pick())]]);
      } else {
        next = putRecords(from, Array.from({ length: 1 + random(3) }, () => [`x${random(1000)}`, edge(pick(), pick())] as const));
      }
      versions.push(next);
      // Asked in a random order of versions, so some are reached from indexed ones and some are not.
      const asked = versions[random(versions.length)];
      const at = [pick(), pick()];
      expect(edgesAt(asked, at)).toEqual(reference(asked, at));
    }
    expect(removed).toBeGreaterThan(50);
    for (const v of versions) for (const n of nodes) expect(edgesAt(v, [n])).toEqual(reference(v, [n]));
    // A map of its own, not made by the store from another.
    const plain = { ...versions.at(-1)! };
    expect(edgesAt(plain, nodes.slice(0, 3))).toEqual(reference(plain, nodes.slice(0, 3)));
  });
});
