/**
 * Node stamps for the far picture: each look of node (shadow, body, icon and pills of one size, class
 * and type) is drawn once per scale onto an atlas canvas, and copied onto the picture for each node of
 * that look, one image draw a node in place of a shadow, a body, an icon and pills each.
 */
import type { Rect } from '../marqueeSelection';
import { ATLAS_SIDE, atlasCanvas } from './pictureCanvases';

/** Where a look's stamp lies on the atlas, in device pixels, and where it lies from its node's top left. */
export interface Stamp {
  sx: number;
  sy: number;
  w: number;
  h: number;
  ox: number;
  oy: number;
}

export interface StampLook {
  key: string;
  /** What the look draws reaches, in canvas units from its node's top left. */
  bounds: Rect;
  /** Draws the look with its node's top left at the origin, in canvas units. */
  paint: (ctx: CanvasRenderingContext2D) => void;
}

/** The device pixel box of a look's bounds at a scale, a pixel of room kept on each side. */
export function stampBox(bounds: Rect, scale: number): { ox: number; oy: number; w: number; h: number } {
  const ox = Math.floor(bounds.x * scale) - 1;
  const oy = Math.floor(bounds.y * scale) - 1;
  return { ox, oy, w: Math.ceil((bounds.x + bounds.w) * scale) + 1 - ox, h: Math.ceil((bounds.y + bounds.h) * scale) + 1 - oy };
}

/**
 * Places boxes on rows of a side × side sheet, left to right and row under row, from (x, y) with the row
 * so far `rowH` high; null for a box that fits no more.
 */
export function shelf(side: number) {
  let x = 0;
  let y = 0;
  let rowH = 0;
  return (w: number, h: number): { x: number; y: number } | null => {
    if (w > side || h > side) return null;
    if (x + w > side) {
      x = 0;
      y += rowH;
      rowH = 0;
    }
    if (y + h > side) return null;
    const at = { x, y };
    x += w;
    rowH = Math.max(rowH, h);
    return at;
  };
}

/**
 * The stamps of one far view. All the looks a drawing needs are stamped before any node is copied
 * (`prepare`): a canvas changed after a copy was taken from it is copied whole again.
 */
export class NodeStamps {
  private stamps = new Map<string, Stamp | null>();
  private scale = 0;
  private place = shelf(ATLAS_SIDE);

  /**
   * Stamps the looks not stamped yet at `scale`; the stamps of another scale are forgotten, and all of
   * them once the atlas is full (`restart`: once a drawing).
   */
  prepare(looks: readonly StampLook[], scale: number, restart = true): void {
    if (scale !== this.scale) this.reset(scale);
    const fresh = looks.filter((l) => !this.stamps.has(l.key));
    if (fresh.length === 0) return;
    const ctx = atlasCanvas().getContext('2d');
    if (!ctx) return;
    for (const look of fresh) {
      const box = stampBox(look.bounds, scale);
      let at = this.place(box.w, box.h);
      if (!at && restart && this.stamps.size > 0) {
        this.reset(scale);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clearRect(0, 0, ATLAS_SIDE, ATLAS_SIDE);
        this.prepare(looks, scale, false);
        return;
      }
      if (!at) {
        this.stamps.set(look.key, null);
        continue;
      }
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(at.x, at.y, box.w, box.h);
      ctx.clip();
      ctx.clearRect(at.x, at.y, box.w, box.h);
      ctx.setTransform(scale, 0, 0, scale, at.x - box.ox, at.y - box.oy);
      look.paint(ctx);
      ctx.restore();
      this.stamps.set(look.key, { sx: at.x, sy: at.y, ...box });
    }
  }

  /** The look's stamp, or null when it has none (too large for the atlas, or not prepared). */
  stamp(key: string): Stamp | null {
    return this.stamps.get(key) ?? null;
  }

  private reset(scale: number): void {
    this.scale = scale;
    this.stamps = new Map();
    this.place = shelf(ATLAS_SIDE);
  }
}
