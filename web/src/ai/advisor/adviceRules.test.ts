import { describe, expect, it } from 'vitest';
import type { Document } from '@vantrel/document';
import type { AdvisorCard } from '..';
import { briefDoc } from '../testing/testSupport';
import { decisionText, failureMessage, lacksIntent, openCardCount, promotedCard, purposeWithConstraint, reviewInputs } from './adviceRules';

const n = (extra: object = {}) => ({ type: 'server', label: 'n', x: 0, y: 0, ...extra });
const flow = { name: 'Checkout', steps: [] };
const card = (extra: Partial<AdvisorCard> = {}): AdvisorCard => ({
  id: 'c1', category: 'gap', title: 'One DB', why: 'It fails alone.', anchors: ['db'], state: 'open', messages: [], ...extra,
});

describe('reviewInputs', () => {
  it.each<[string, Partial<Document>, number, string]>([
    ['intent, one purpose, one flow, no findings', { purpose: 'sell', nodes: { a: n({ notes: 'takes orders' }), b: n() }, flows: { f: flow } }, 0,
      'inputs: intent + 1 purposes + 1 flow + 0 deterministic findings'],
    ['nothing given', {}, 3, 'inputs: 0 purposes + 0 flows + 3 deterministic findings'],
    ['two flows', { flows: { f: flow, g: flow } }, 1, 'inputs: 0 purposes + 2 flows + 1 deterministic findings'],
  ])('%s', (_, parts, findings, text) => {
    expect(reviewInputs(briefDoc(parts), findings)).toBe(text);
  });

  it('the tip shows only when neither intent nor any purpose is given', () => {
    expect(lacksIntent(briefDoc({ nodes: { a: n() } }))).toBe(true);
    expect(lacksIntent(briefDoc({ purpose: 'x' }))).toBe(false);
    expect(lacksIntent(briefDoc({ nodes: { a: n({ notes: 'y' }) } }))).toBe(false);
  });
});

describe('openCardCount', () => {
  it('counts the cards naming the node until they are declined', () => {
    const cards = [card({ id: 'a' }), card({ id: 'b', state: 'applied', anchors: ['api', 'db'] }), card({ id: 'c', state: 'declined' }), card({ id: 'd', anchors: ['api'] })];
    expect([openCardCount('db', cards), openCardCount('api', cards), openCardCount('x', cards)]).toEqual([2, 2, 0]);
  });
});

describe('decisionText', () => {
  it.each<[string, Partial<AdvisorCard>, string]>([
    ['an adapted thread gives its last constraint and resolution',
      { state: 'adapted', messages: [{ who: 'you', text: 'no budget' }, { who: 'ai', text: 'use a replica' }, { who: 'you', text: 'no ops team' }, { who: 'ai', text: 'use managed' }] },
      '✦ AI advice adapted: One DB. Constraint: no ops team Resolution: use managed'],
    ['without a thread it ends with the why', { state: 'applied' }, '✦ AI advice applied: One DB. It fails alone.'],
    ['a constraint without an answer keeps the why', { state: 'applied', messages: [{ who: 'you', text: 'hm' }] }, '✦ AI advice applied: One DB. Constraint: hm It fails alone.'],
  ])('%s', (_, extra, text) => {
    expect(decisionText(card(extra))).toBe(text);
  });

  it('is cut to its first 600 characters', () => {
    const text = decisionText(card({ state: 'applied', why: 'w'.repeat(1000) }));
    expect(text).toHaveLength(600);
    expect(text.startsWith('✦ AI advice applied: One DB. www')).toBe(true);
  });
});

describe('promotedCard', () => {
  const discuss = [
    { who: 'ai' as const, text: 'Ready answer', anchors: ['db'] },
    { who: 'you' as const, text: 'q'.repeat(100) },
    { who: 'ai' as const, text: 'Because of the DB.' },
  ];
  it('titles an answer without a question "From discussion" and keeps its anchors', () => {
    expect(promotedCard(discuss, 0)).toMatchObject({ category: 'discussion', title: 'From discussion', why: 'Ready answer', anchors: ['db'], state: 'open', messages: [] });
  });
  it('titles an answer with the first 90 characters of its question, with no anchors when it has none', () => {
    expect(promotedCard(discuss, 2)).toMatchObject({ title: 'q'.repeat(90), why: 'Because of the DB.', anchors: [] });
  });
  it.each([1, 3, -1, 0.5])('gives nothing for position %s', (i) => {
    expect(promotedCard(discuss, i)).toBeNull();
  });
  it('gives a fresh id each time', () => {
    const a = promotedCard(discuss, 0)!;
    const b = promotedCard(discuss, 0)!;
    expect(a.id).toMatch(/^[0-9a-f]{8}$/);
    expect(a.id).not.toBe(b.id);
  });
});

describe('texts', () => {
  it('purposeWithConstraint appends on a new line, or starts the intent', () => {
    expect(purposeWithConstraint(undefined, 'EU only')).toBe('Constraint: EU only');
    expect(purposeWithConstraint('Sell books', 'EU only')).toBe('Sell books\nConstraint: EU only');
  });
  it('failureMessage names LM Studio, also for a failure without a message', () => {
    expect(failureMessage(new Error('HTTP 500'))).toBe('HTTP 500. Is LM Studio running?');
    expect(failureMessage('offline')).toBe('offline. Is LM Studio running?');
    expect(failureMessage(new Error(''))).toBe('Error. Is LM Studio running?');
    expect(failureMessage(new Error('switch to Built-in or your own key.'))).toBe('switch to Built-in or your own key. Is LM Studio running?');
    expect(failureMessage(new Error('is it running?'))).toBe('is it running? Is LM Studio running?');
  });
});
