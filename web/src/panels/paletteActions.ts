import type { Icon } from '../catalog';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { findFreeSpot } from './freeSpot';
import { clickPlacement, viewportCentre, worldAt, type ScreenPoint } from './viewPlacement';

/** Drag data type the canvas reads on drop: "key|label". */
export const PALETTE_DRAG_TYPE = 'application/pellorn';

const BOX_W = 480;
const BOX_H = 300;
const NOTE_LEFT = 60;

/** The world point at the centre of the visible canvas. */
export function viewCenter(): ScreenPoint {
  const { viewportEl, view } = useUi.getState();
  return worldAt(viewportCentre(viewportEl), view);
}

/** Adds a node of the icon's type near the view's centre; the store selects it. */
export function placeIcon(icon: Pick<Icon, 'key' | 'label'>, random: () => number = Math.random): string {
  const { viewportEl, view } = useUi.getState();
  const p = clickPlacement(viewportCentre(viewportEl), view, random);
  return useDoc.getState().addNode(icon.key, icon.label, p.x, p.y);
}

/** Adds a 480 × 300 box centred on the view, or on the nearest ring position clear of nodes. */
export function placeBox(): string {
  const c = viewCenter();
  const p = findFreeSpot(c.x - BOX_W / 2, c.y - BOX_H / 2, BOX_W, BOX_H, useDoc.getState().doc.nodes);
  return useDoc.getState().addBox(p.x, p.y);
}

/** Adds an empty note left of the view's centre with its inline editor open. */
export function placeNote(): string {
  const c = viewCenter();
  const id = useDoc.getState().addText(c.x - NOTE_LEFT, c.y);
  useUi.getState().setEditing({ kind: 'text', id });
  return id;
}
