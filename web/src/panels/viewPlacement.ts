import { NODE_H, NODE_W } from '../geometry';
import type { ViewTransform } from '../store/useUi';

export interface ScreenPoint {
  x: number;
  y: number;
}

/** Centre of the visible canvas in viewport pixels; (400, 300) before the canvas is mounted. */
export function viewportCentre(el: Pick<HTMLElement, 'clientWidth' | 'clientHeight'> | null): ScreenPoint {
  return el ? { x: el.clientWidth / 2, y: el.clientHeight / 2 } : { x: 400, y: 300 };
}

/** The world point under a viewport point, rounded to whole units. */
export function worldAt(centre: ScreenPoint, view: ViewTransform): ScreenPoint {
  return { x: Math.round((centre.x - view.x) / view.z), y: Math.round((centre.y - view.y) / view.z) };
}

/** A whole number in [-24, 24] from a uniform r in [0, 1). */
export function jitter(r: number): number {
  return Math.round(r * 48 - 24);
}

/**
 * Where a clicked palette component lands: a default-size node centred on the view's centre, moved
 * by up to 24 units each way so repeated clicks do not stack exactly.
 */
export function clickPlacement(centre: ScreenPoint, view: ViewTransform, random: () => number): ScreenPoint {
  const jx = jitter(random());
  const jy = jitter(random());
  return {
    x: Math.round((centre.x - view.x) / view.z - NODE_W / 2) + jx,
    y: Math.round((centre.y - view.y) / view.z - NODE_H / 2) + jy,
  };
}
