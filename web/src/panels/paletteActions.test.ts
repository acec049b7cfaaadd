import { beforeEach, describe, expect, it } from 'vitest';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { placeBox, placeIcon, placeNote, viewCenter } from './paletteActions';

const seq = (...values: number[]) => {
  let i = 0;
  return () => values[i++];
};

beforeEach(() => {
  useDoc.getState().newDoc();
  useUi.setState({ view: { x: 0, y: 0, z: 1 }, viewportEl: null, editing: null });
});

describe('palette placement', () => {
  it('takes the view centre through the viewport element and the view', () => {
    const el = { clientWidth: 1200, clientHeight: 800 } as HTMLElement;
    useUi.setState({ view: { x: 100, y: -50, z: 2 }, viewportEl: el });
    expect(viewCenter()).toEqual({ x: 250, y: 225 });
  });

  it('adds a clicked component near the centre with the injected jitter, selected, as one undo step', () => {
    useUi.setState({ view: { x: 80, y: 40, z: 0.9 } });
    const id = placeIcon({ key: 'redis', label: 'Redis' }, seq(0, 0.75));
    const { doc, selection, past } = useDoc.getState();
    expect(doc.nodes[id]).toEqual({ type: 'redis', label: 'Redis', x: 281 - 24, y: 239 + 12 });
    expect(selection).toEqual({ kind: 'node', id });
    expect(past).toHaveLength(1);
  });

  it('lands a box exactly at the centre minus (240, 150) on an empty canvas, else on the first free ring spot', () => {
    const first = placeBox();
    expect(useDoc.getState().doc.boxes![first]).toMatchObject({ x: 160, y: 150, w: 480, h: 300 });
    // Boxes are no obstacles, but a node at the centre is: rings 1 and 2 and the third ring's
    // right-hand spot all come within 24 units of it, so the third ring's spot below is the first clear one.
    useDoc.getState().addNode('server', 'api', 325, 250);
    const second = placeBox();
    expect(useDoc.getState().doc.boxes![second]).toMatchObject({ x: 160, y: 150 + 270 });
  });

  it('adds an empty note 60 left of the centre and opens its editor at once', () => {
    const id = placeNote();
    expect(useDoc.getState().doc.texts![id]).toEqual({ x: 340, y: 300, text: '' });
    expect(useUi.getState().editing).toEqual({ kind: 'text', id });
  });
});
