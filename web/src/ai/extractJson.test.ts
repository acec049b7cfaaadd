import { describe, expect, it } from 'vitest';
import { extractJson, NO_JSON } from './extractJson';

describe('extractJson', () => {
  it.each([
    ['a fenced block marked json', '```json\n{"a": 1}\n```', { a: 1 }],
    ['a fence in capitals', '```JSON\n{"a": 1}```', { a: 1 }],
    ['prose around one object', 'Here you go: {"a": {"b": 2}} hope it helps', { a: { b: 2 } }],
    ['an example, then the real object', 'For example {"cards": []} — now the answer: {"cards": [1]} done', { cards: [1] }],
    ['an object nested in a broken outer span', 'x { broken {"a": 1} y', { a: 1 }],
    ['the later of two objects after prose with a stray brace', '{"a":1} note { {"b":2}', { b: 2 }],
  ])('%s', (_, reply, expected) => {
    expect(extractJson(reply)).toEqual(expected);
  });

  it.each([
    ['no brace at all', 'no json here'],
    ['"}" only before the first "{"', 'closing } then opening {'],
    ['a "}" inside a string followed by prose with another "}"', '{"why": "use a map}"} and then } more'],
    ['an unbalanced object', '{"a": [1, 2}'],
  ])('fails on %s', (_, reply) => {
    expect(() => extractJson(reply)).toThrow(NO_JSON);
  });
});
