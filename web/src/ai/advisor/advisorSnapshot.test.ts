import { describe, expect, it } from 'vitest';
import { installPage } from '../testing/testSupport';
import { advisorKey, loadSnapshot, parseSnapshot, saveSnapshot, type AdvisorSnapshot } from './advisorSnapshot';

const card = (id: string, extra: object = {}) => ({
  id, category: 'gap', title: `t-${id}`, why: 'w', anchors: ['n1'], state: 'open', messages: [], ...extra,
});
const EMPTY: AdvisorSnapshot = { cards: [], reviewedAt: null, reviewedInputs: null, discuss: [] };

describe('parseSnapshot', () => {
  it.each<[string, string | null]>([
    ['a missing entry', null],
    ['text that is not JSON', '{"cards": [oops'],
    ['JSON that is not an object', '"cards"'],
    ['null', 'null'],
    ['cards that are not a list', JSON.stringify({ cards: { a: card('a') }, discuss: [{ who: 'you', text: 'q' }] })],
    ['no cards at all', JSON.stringify({ discuss: [] })],
  ])('reads %s as the empty state', (_, text) => {
    expect(parseSnapshot(text)).toEqual(EMPTY);
  });

  it('drops malformed cards inside a valid list and keeps the others with their threads', () => {
    const good = card('ok', { state: 'adapted', messages: [{ who: 'you', text: 'no Kafka' }, { who: 'ai', text: 'then SQS' }] });
    const cards = [
      good,
      'a text',
      null,
      card('noAnchors', { anchors: undefined }),
      card('noMessages', { messages: undefined }),
      card('badAnchor', { anchors: [{ id: 'n1' }] }),
      card('badState', { state: 'done' }),
      card('badMessage', { messages: [{ who: 'ai' }] }),
      card('later'),
    ];
    const s = parseSnapshot(JSON.stringify({ cards, reviewedAt: '2024-01-01T00:00:00.000Z', reviewedInputs: 'inputs: x', discuss: [] }));
    expect(s.cards).toEqual([good, card('later')]);
    expect([s.reviewedAt, s.reviewedInputs]).toEqual(['2024-01-01T00:00:00.000Z', 'inputs: x']);
  });

  it('reads a missing or broken discussion as empty and drops malformed entries from a listed one', () => {
    expect(parseSnapshot(JSON.stringify({ cards: [card('a')] }))).toEqual({ ...EMPTY, cards: [card('a')] });
    expect(parseSnapshot(JSON.stringify({ cards: [], discuss: 'hello' })).discuss).toEqual([]);
    const discuss = [{ who: 'you', text: 'q' }, { who: 'ai', text: 'a', anchors: ['n1'] }, { who: 'bot', text: 'x' }, 7, { who: 'ai', text: 'b', anchors: 'n1' }];
    expect(parseSnapshot(JSON.stringify({ cards: [], discuss })).discuss).toEqual(discuss.slice(0, 2));
  });

  it('reads provenance that is not text as missing', () => {
    const s = parseSnapshot(JSON.stringify({ cards: [], reviewedAt: 5, reviewedInputs: {} }));
    expect([s.reviewedAt, s.reviewedInputs]).toEqual([null, null]);
  });
});

describe('stored snapshots', () => {
  it('round-trip under the document key and only there', () => {
    const storage = installPage();
    const s: AdvisorSnapshot = { cards: [card('a') as never], reviewedAt: 'r', reviewedInputs: 'i', discuss: [{ who: 'you', text: 'q' }] };
    saveSnapshot('doc-7', s);
    expect(JSON.parse(storage.getItem(advisorKey('doc-7'))!)).toEqual(s);
    expect(advisorKey('doc-7')).toBe('pellorn-advisor-doc-7');
    expect(loadSnapshot('doc-7')).toEqual(s);
    expect(loadSnapshot('doc-8')).toEqual(EMPTY);
  });

  it('survive a storage that refuses reads and writes', () => {
    const storage = installPage();
    storage.getItem = () => {
      throw new Error('SecurityError');
    };
    storage.setItem = () => {
      throw new Error('QuotaExceededError');
    };
    expect(() => saveSnapshot('d', EMPTY)).not.toThrow();
    expect(loadSnapshot('d')).toEqual(EMPTY);
  });
});
