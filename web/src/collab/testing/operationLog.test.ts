import { describe, expect, it } from 'vitest';
import type { Document } from '@vantrel/document';
import { contested, lostEdits, operations, strangers, type Operation } from './operationLog';
import { canonical } from './relayPeers';

const META = { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' };
const node = (label: string) => ({ type: 'server', x: 0, y: 0, label });
const docOf = (nodes: Record<string, string>, name = 'room'): Document => ({
  docVersion: 1,
  id: 'r',
  name,
  nodes: Object.fromEntries(Object.entries(nodes).map(([id, label]) => [id, node(label)])),
  edges: {},
  meta: META,
});
const v = (label: string) => canonical(node(label));

describe('operations', () => {
  it('logs each changed element with the value its writer held, and removals as null', () => {
    const ops = operations(2, docOf({ a: 'a1', b: 'b1' }), docOf({ a: 'a2', c: 'c1' }, 'renamed'));
    expect(ops).toEqual([
      { peer: 2, key: 'nodes/a', value: v('a2'), saw: v('a1') },
      { peer: 2, key: 'nodes/c', value: v('c1'), saw: null },
      { peer: 2, key: 'name', value: '"renamed"', saw: '"room"' },
      { peer: 2, key: 'nodes/b', value: null, saw: v('b1') },
    ]);
  });
});

describe('lostEdits', () => {
  const seed = operations(0, undefined, docOf({ a: 'a1' }));
  const set = (peer: number, saw: string | null, label: string): Operation => ({ peer, key: 'nodes/a', value: v(label), saw: saw && v(saw) });
  const removal = (peer: number, saw: string): Operation => ({ peer, key: 'nodes/a', value: null, saw: v(saw) });

  it.each<[string, Operation[], Document, string[]]>([
    ['a chain of writes ending in its last one', [set(1, 'a1', 'a2'), set(2, 'a2', 'a3')], docOf({ a: 'a3' }), []],
    ['two writes over one value, the first winning', [set(1, 'a1', 'x'), set(2, 'a1', 'y')], docOf({ a: 'x' }), []],
    ['two writes over one value, the second winning', [set(1, 'a1', 'x'), set(2, 'a1', 'y')], docOf({ a: 'y' }), []],
    ['an edit winning over a concurrent removal', [removal(1, 'a1'), set(2, 'a1', 'x')], docOf({ a: 'x' }), []],
    ['a removal winning over a concurrent edit', [removal(1, 'a1'), set(2, 'a1', 'x')], docOf({}), []],
    ['a write lost, the value it replaced back', [set(1, 'a1', 'a2'), set(2, 'a2', 'a3')], docOf({ a: 'a2' }), ['nodes/a: peer 2\'s write']],
    ['a removed element back', [removal(1, 'a1')], docOf({ a: 'a1' }), ['nodes/a: peer 1\'s removal']],
    ['an element gone without a removal', [set(1, 'a1', 'a2')], docOf({}), ['nodes/a is gone']],
    ['a value nobody wrote', [], docOf({ a: 'forged' }), ['nodes/a holds']],
    ['an element nobody wrote', [], docOf({ a: 'a1', z: 'z' }), ['nodes/z holds']],
    [
      'a placeholder\'s default that reached another peer',
      [{ peer: 5, key: 'name', value: '"shared session"', saw: null, local: true }, { peer: 1, key: 'name', value: '"b"', saw: '"shared session"' }],
      docOf({ a: 'a1' }, 'b'),
      ['name: peer 1 saw "shared session", which nobody wrote'],
    ],
    [
      'a placeholder\'s default renamed by its own holder',
      [{ peer: 5, key: 'name', value: '"shared session"', saw: null, local: true }, { peer: 5, key: 'name', value: '"b"', saw: '"shared session"' }],
      docOf({ a: 'a1' }, 'b'),
      [],
    ],
  ])('%s', (_what, ops, final, faults) => {
    const found = lostEdits([...seed, ...ops], final);
    expect(found).toHaveLength(faults.length);
    faults.forEach((fault, i) => expect(found[i]).toContain(fault));
  });
});

describe('strangers', () => {
  it('names what a peer holds that nobody wrote, except its own placeholder\'s defaults', () => {
    const log: Operation[] = [...operations(0, undefined, docOf({ a: 'a1' })), { peer: 5, key: 'name', value: '"shared session"', saw: null, local: true }];
    const shown = docOf({ a: 'a1' }, 'shared session');
    expect(strangers(log, 5, shown)).toEqual([]);
    expect(strangers(log, 1, shown)).toEqual(['name: peer 1 held "shared session", which nobody wrote']);
    expect(strangers(log, 0, docOf({ a: 'forged' }))).toEqual([`nodes/a: peer 0 held ${v('forged')}, which nobody wrote`]);
  });
});

describe('contested', () => {
  it('counts keys written concurrently, and those where a removal met an edit', () => {
    const a = v('a1');
    const log: Operation[] = [
      { peer: 1, key: 'nodes/a', value: null, saw: a },
      { peer: 2, key: 'nodes/a', value: v('x'), saw: a },
      { peer: 1, key: 'name', value: '"p"', saw: '"room"' },
      { peer: 2, key: 'name', value: '"q"', saw: '"room"' },
      { peer: 3, key: 'nodes/b', value: v('b'), saw: null },
    ];
    expect(contested(log)).toEqual({ writes: 2, deletes: 1 });
  });
});
