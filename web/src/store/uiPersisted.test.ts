import { describe, expect, it } from 'vitest';
import { clampPanelW, parsePanels, parseTabs } from './uiPersisted';
import { parseTheme } from '../shared/theme';

describe('persisted UI readers', () => {
  it.each([
    ['light', 'light'],
    ['dark', 'dark'],
    ['system', 'system'],
    ['blue', 'system'],
    ['', 'system'],
    [null, 'system'],
  ])('theme %j reads as %s', (raw, theme) => {
    expect(parseTheme(raw)).toBe(theme);
  });

  it.each([
    ['missing', null, []],
    ['not JSON', '{oops', []],
    ['not a list', '{"id":"a","name":"A"}', []],
    [
      'entries without a non-empty id and name dropped',
      JSON.stringify([{ id: 'a', name: 'A' }, { id: 'b' }, { id: '', name: 'C' }, null, 'x', { id: 'd', name: 'D', extra: 1 }]),
      [
        { id: 'a', name: 'A' },
        { id: 'd', name: 'D' },
      ],
    ],
  ])('tabs: %s', (_, raw, tabs) => {
    expect(parseTabs(raw)).toEqual(tabs);
  });

  it.each([
    ['missing', null, { left: true, right: true, leftW: 240, rightW: 288 }],
    ['not JSON', 'nope', { left: true, right: true, leftW: 240, rightW: 288 }],
    ['a list', '[1,2]', { left: true, right: true, leftW: 240, rightW: 288 }],
    ['widths clamped and rounded', '{"left":false,"leftW":500,"rightW":200.6}', { left: false, right: true, leftW: 480, rightW: 201 }],
    ['non-numeric widths', '{"leftW":"wide","rightW":null,"right":"no"}', { left: true, right: true, leftW: 240, rightW: 288 }],
  ])('panels: %s', (_, raw, layout) => {
    expect(parsePanels(raw)).toEqual(layout);
  });

  it.each([
    [1000, 480],
    [12.6, 180],
    [300.4, 300],
    [NaN, 250],
    [Infinity, 250],
  ])('clampPanelW(%s) = %s, never NaN', (w, out) => {
    expect(clampPanelW(w, 250)).toBe(out);
  });
});
