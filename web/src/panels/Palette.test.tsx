// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render } from '@testing-library/react';

// Pack loads are held open so the chips' loading mark can be watched; registering a pack is real.
const loads = new Map<string, { resolve: () => void; reject: () => void }>();
vi.mock('../catalog', async (importOriginal) => {
  const real = await importOriginal<typeof import('../catalog')>();
  return {
    ...real,
    enablePack: vi.fn(
      (id: string) =>
        new Promise<void>((resolve, reject) => {
          loads.set(id, {
            resolve: () => {
              real.registerPack({ id, name: id, icons: [] });
              resolve();
            },
            reject: () => reject(new Error('offline')),
          });
        }),
    ),
  };
});

import { ICON_GROUPS, disablePack } from '../catalog';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { Palette } from './Palette';
import { PALETTE_DRAG_TYPE } from './paletteActions';

const searchField = () => document.getElementById('palette-search') as HTMLInputElement;
const headings = () => [...document.querySelectorAll('.pal-section h4')].map((h) => h.textContent);
const CHIP_ORDER = ['AWS', 'Azure', 'Google Cloud', 'Oracle'];
const chip = (name: string) => document.querySelectorAll<HTMLButtonElement>('.pack-chip')[CHIP_ORDER.indexOf(name)];

beforeEach(() => {
  useUi.setState({ search: '', view: { x: 0, y: 0, z: 1 }, viewportEl: null });
  useDoc.getState().newDoc();
});
afterEach(() => {
  cleanup();
  loads.clear();
  for (const id of ['aws', 'azure']) disablePack(id);
});

describe('palette search', () => {
  it('shows the grouped catalogue for an empty or blank search', () => {
    render(<Palette />);
    const full = ['Structure', 'Cloud icon packs', ...ICON_GROUPS.map((g) => g.name)];
    expect(headings()).toEqual(full);
    fireEvent.change(searchField(), { target: { value: '   ' } });
    expect(headings()).toEqual(full);
  });

  it.each([
    ['stripe', '1 match', 1],
    ['queue', '2 matches', 2],
    ['zzzz', '0 matches', 0],
  ])('"%s" heads its results "%s"', (query, heading, count) => {
    render(<Palette />);
    fireEvent.change(searchField(), { target: { value: query } });
    expect(headings()).toEqual([heading]);
    expect(document.querySelectorAll('.pal-item')).toHaveLength(count);
    expect(document.querySelector('.pal-empty')?.textContent ?? null).toBe(
      heading === '0 matches' ? 'nothing — try a broader word, e.g. “queue”' : null,
    );
  });

  it('empties the search on Escape and leaves the field', () => {
    render(<Palette />);
    const field = searchField();
    field.focus();
    fireEvent.change(field, { target: { value: 'kafka' } });
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(useUi.getState().search).toBe('');
    expect(document.activeElement).not.toBe(field);
    expect(headings()[0]).toBe('Structure');
  });
});

describe('palette items', () => {
  it('adds a clicked component to the document and puts key|label on a drag', () => {
    render(<Palette />);
    fireEvent.change(searchField(), { target: { value: 'kafka' } });
    const item = document.querySelector('.pal-item') as HTMLButtonElement;
    expect(item.title).toMatch(/ — drag onto the canvas$/);
    fireEvent.click(item);
    const nodes = Object.values(useDoc.getState().doc.nodes);
    expect(nodes).toHaveLength(1);
    expect(nodes[0].type).toBe('stream');
    // Within 24 units of the centred spot: (400 − 75, 300 − 50).
    expect(Math.abs(nodes[0].x - 325)).toBeLessThanOrEqual(24);
    expect(Math.abs(nodes[0].y - 250)).toBeLessThanOrEqual(24);

    const data = new Map<string, string>();
    fireEvent.dragStart(item, { dataTransfer: { setData: (k: string, v: string) => data.set(k, v), effectAllowed: '' } });
    expect(data.get(PALETTE_DRAG_TYPE)).toBe(`stream|${nodes[0].label}`);
  });
});

describe('pack chips', () => {
  it('marks one loading chip at a time and clears the mark when either load ends', async () => {
    render(<Palette />);
    fireEvent.click(chip('AWS'));
    expect(chip('AWS')).toHaveProperty('disabled', true);
    expect(chip('AWS').textContent).toBe('…');
    fireEvent.click(chip('Azure'));
    expect(chip('AWS').textContent).toBe('＋ AWS');
    expect(chip('Azure').textContent).toBe('…');

    await act(async () => loads.get('aws')!.resolve());
    expect(chip('AWS').textContent).toBe('✓ AWS');
    expect(chip('AWS').className).toBe('pack-chip pack-chip-on');
    expect(chip('AWS').title).toBe('disable the AWS icons');
    expect(chip('Azure').textContent).toBe('＋ Azure');
    expect(chip('Azure').title).toBe('load the Azure icons');
  });

  it('leaves a chip off when its pack fails to load, and disables an enabled pack at once', async () => {
    render(<Palette />);
    fireEvent.click(chip('Azure'));
    await act(async () => loads.get('azure')!.reject());
    expect(chip('Azure').textContent).toBe('＋ Azure');

    fireEvent.click(chip('AWS'));
    await act(async () => loads.get('aws')!.resolve());
    fireEvent.click(chip('AWS'));
    expect(chip('AWS').textContent).toBe('＋ AWS');
  });
});

describe('catalogue art', () => {
  // happy-dom lays nothing out: the palette shows 400 px and each catalogue section starts 250 px below the last.
  const drawnPerSection = () =>
    [...document.querySelectorAll('.pal-catalogue')].map((s) => [...s.querySelectorAll('.pal-item svg')].every((svg) => svg.childNodes.length > 0));

  it('draws the sections in view before the first frame and the rest after it, each picture at its size', async () => {
    const rect = vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
      const index = [...document.querySelectorAll('.pal-catalogue')].indexOf(this);
      const top = this.classList.contains('palette') ? 0 : index * 250;
      return { top, bottom: this.classList.contains('palette') ? 400 : top + 240 } as DOMRect;
    });
    try {
      render(<Palette />);
      const sections = ICON_GROUPS.length;
      expect(sections).toBeGreaterThan(2);
      expect(drawnPerSection()).toEqual(Array.from({ length: sections }, (_, i) => i < 2));
      const sizes = [...document.querySelectorAll('.pal-item svg')].map((svg) => `${svg.getAttribute('width')}x${svg.getAttribute('height')}`);
      expect(new Set(sizes)).toEqual(new Set(['22x22']));
      // The rest come a frame or more later: as many as a loaded machine takes.
      const all = Array.from({ length: sections }, () => true);
      for (let waited = 0; waited < 5000 && drawnPerSection().some((drawn) => !drawn); waited += 50) await act(() => new Promise((r) => setTimeout(r, 50)));
      expect(drawnPerSection()).toEqual(all);
    } finally {
      rect.mockRestore();
    }
  });
});
