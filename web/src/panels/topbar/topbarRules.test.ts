import { describe, expect, it } from 'vitest';
import { stringifyDocument } from '@vantrel/document';
import type { RiskFinding } from '../../risk';
import { edge, makeDoc, node } from '../../store/testDoc';
import { assumptionsChip, countsChip, riskChip } from './chipTexts';
import { documentFileName, jsonExportFileName, readImport } from './fileActions';
import { nextVersionName, versionDate } from './versionRules';

const finding = (severity: RiskFinding['severity']): RiskFinding => ({
  id: `r:${severity}`,
  severity,
  target: null,
  source: 'static',
  title: 't',
  detail: 'd',
});

describe('file names of Save and Export JSON', () => {
  it.each([
    ['payments  core', 'payments-core.vantrel'],
    ['a\t\tb c', 'a-b-c.vantrel'],
    [' edges ', '-edges-.vantrel'],
    ['', 'diagram.vantrel'],
    ['   ', '-.vantrel'],
    ['\t \n', '-.vantrel'],
  ])('%j saves as %j', (name, file) => {
    expect(documentFileName(name)).toBe(file);
    expect(jsonExportFileName(name)).toBe(`${file}.json`);
  });
});

describe('chip texts', () => {
  it('counts nodes and edges', () => {
    const doc = makeDoc({ nodes: { a: node(0, 0), b: node(200, 0) }, edges: { e: edge('a', 'b') } });
    expect(countsChip(doc).text).toBe('2 nodes · 1 edges');
  });

  it.each([
    [0, '0 asm', 'chip chip-asm chip-green'],
    [3, '3 asm', 'chip chip-asm chip-amber'],
  ])('%i assumptions read %j', (n, text, className) => expect(assumptionsChip(n)).toEqual({ text, className }));

  it.each([
    [[], null],
    [[finding('warning')], { text: '1 risk', className: 'chip chip-risk chip-amber' }],
    [[finding('warning'), finding('warning')], { text: '2 risks', className: 'chip chip-risk chip-amber' }],
    [[finding('warning'), finding('critical')], { text: '2 risks', className: 'chip chip-risk chip-red' }],
  ])('findings %# give %j', (findings, chip) => expect(riskChip(findings)).toEqual(chip));
});

describe('versions', () => {
  it.each([
    [0, 'v1'],
    [1, 'v2'],
    [9, 'v10'],
  ])('with %i listed the next is %s', (listed, name) => expect(nextVersionName(listed)).toBe(name));

  it('shows the save time to the minute', () => {
    expect(versionDate('2026-03-04T09:15:42.123Z')).toBe('2026-03-04 09:15');
  });
});

describe('reading an imported file', () => {
  const valid = makeDoc({ id: 'imported', nodes: { a: node(8, 8) } });

  it('accepts a document, also one of the file text form', () => {
    expect(readImport(stringifyDocument(valid))).toEqual(valid);
    expect(readImport(JSON.stringify(valid))).toEqual(valid);
  });

  it.each([
    ['not JSON', 'hello, world'],
    ['cut-off JSON', '{"docVersion": 1, "id": "x"'],
    ['a newer format version', JSON.stringify({ ...valid, docVersion: 2 })],
    ['JSON that is no document', '[1, 2, 3]'],
    ['a document without nodes', JSON.stringify({ ...valid, nodes: undefined })],
    ['empty', ''],
  ])('refuses %s', (_case, text) => expect(readImport(text)).toBeNull());
});
