import type { Rect } from '../marqueeSelection';
import { meets } from './viewportCulling';

/** Side of a grid cell in canvas units: a few nodes across, so a window meets tens of cells. */
const CELL = 512;
/** Cell coordinates are clamped to ±2^20, which keeps every cell key an exact integer. */
const LIMIT = 2 ** 20;
/** An extent over more cells than this is kept aside and offered to every query. */
const MAX_CELLS = 4096;

const cellOf = (v: number) => Math.max(-LIMIT, Math.min(LIMIT - 1, Math.floor(v / CELL)));
const cellKey = (cx: number, cy: number) => (cx + LIMIT) * 2 * LIMIT + (cy + LIMIT);

/**
 * One layer's item ids by the grid cells their extents meet, in step with the layer's map: `sync`
 * places the ids whose extent changed (an extent is recomputed only with its record, so an unchanged
 * item answers the same rectangle object), `candidates` lists what meets a window in map order, in
 * time that follows what the window holds rather than the size of the diagram.
 */
export class SpatialIndex {
  private readonly cells = new Map<number, string[]>();
  private readonly wide = new Set<string>();
  private readonly placed = new Map<string, Rect>();
  private keys: readonly string[] = [];
  /** Each held id's place in map order; numbers only ever grow, so ids appended after an edit sort last. */
  private position = new Map<string, number>();
  private nextPosition = 0;

  /**
   * Brings the index to the ids `keys` lists (in map order) with the extents `extentOf` answers
   * (null: not drawn); ids whose extent is the same rectangle object as before are left in place.
   */
  sync(keys: readonly string[], extentOf: (id: string) => Rect | null): void {
    if (keys !== this.keys) {
      const position = new Map<string, number>();
      for (let i = 0; i < keys.length; i++) position.set(keys[i], i);
      for (const id of this.keys) if (!position.has(id)) this.place(id, null);
      this.keys = keys;
      this.position = position;
      this.nextPosition = keys.length;
    }
    for (const id of keys) this.place(id, extentOf(id));
  }

  /** Re-places the given ids of the last synced keys, after their records changed. */
  update(touched: Iterable<string>, extentOf: (id: string) => Rect | null): void {
    for (const id of touched) this.place(id, extentOf(id));
  }

  /**
   * Brings the index to `keys` after an edit that touched only the given ids (put in, replaced or
   * removed; `held` tells which the map now holds), in time that follows their count. False, changing
   * nothing, when the ids it put in are not the last of `keys` in order (an index key listed first):
   * then `sync` places them.
   */
  edit(keys: readonly string[], touched: Iterable<string>, held: (id: string) => boolean, extentOf: (id: string) => Rect | null): boolean {
    const ids = [...new Set(touched)];
    const added = new Set(ids.filter((id) => held(id) && !this.position.has(id)));
    const tail = keys.slice(keys.length - added.size);
    if (!tail.every((id) => added.has(id))) return false;
    for (const id of tail) this.position.set(id, this.nextPosition++);
    for (const id of ids) if (!held(id)) this.position.delete(id);
    this.keys = keys;
    for (const id of ids) this.place(id, held(id) ? extentOf(id) : null);
    return true;
  }

  /**
   * The ids whose extent meets the window, with the given extra ids that the index holds, in map
   * order; every placed id when the window is null.
   */
  candidates(win: Rect | null, extra: Iterable<string> = []): string[] {
    const found = new Set<string>();
    if (win === null) for (const id of this.placed.keys()) found.add(id);
    else {
      for (const id of this.wide) if (meets(this.placed.get(id)!, win)) found.add(id);
      const x1 = cellOf(win.x + win.w);
      const y1 = cellOf(win.y + win.h);
      for (let cx = cellOf(win.x); cx <= x1; cx++) {
        for (let cy = cellOf(win.y); cy <= y1; cy++) {
          const cell = this.cells.get(cellKey(cx, cy));
          if (cell) for (const id of cell) if (!found.has(id) && meets(this.placed.get(id)!, win)) found.add(id);
        }
      }
    }
    for (const id of extra) if (this.position.has(id)) found.add(id);
    const out = [...found];
    const position = this.position;
    return out.sort((a, b) => position.get(a)! - position.get(b)!);
  }

  private place(id: string, rect: Rect | null): void {
    const old = this.placed.get(id);
    const held = this.position.has(id);
    if (old === rect && held) return;
    if (old && !(rect && held && sameCells(old, rect))) this.visitCells(old, id, false);
    if (!rect || !held) {
      this.placed.delete(id);
      return;
    }
    // A small move keeps an item in its cells: only its rectangle changes.
    if (!old || !sameCells(old, rect)) this.visitCells(rect, id, true);
    this.placed.set(id, rect);
  }

  /** Lists the id in, or removes it from, every cell the rectangle meets (or the wide set). */
  private visitCells(rect: Rect, id: string, add: boolean): void {
    const x0 = cellOf(rect.x);
    const y0 = cellOf(rect.y);
    const x1 = cellOf(rect.x + rect.w);
    const y1 = cellOf(rect.y + rect.h);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MAX_CELLS) {
      if (add) this.wide.add(id);
      else this.wide.delete(id);
      return;
    }
    for (let cx = x0; cx <= x1; cx++) {
      for (let cy = y0; cy <= y1; cy++) {
        const key = cellKey(cx, cy);
        const cell = this.cells.get(key);
        if (add) {
          if (cell) cell.push(id);
          else this.cells.set(key, [id]);
        } else if (cell) {
          const at = cell.indexOf(id);
          if (at < 0) continue;
          cell[at] = cell[cell.length - 1];
          cell.pop();
          if (cell.length === 0) this.cells.delete(key);
        }
      }
    }
  }
}

function sameCells(a: Rect, b: Rect): boolean {
  return (
    cellOf(a.x) === cellOf(b.x) && cellOf(a.y) === cellOf(b.y) && cellOf(a.x + a.w) === cellOf(b.x + b.w) && cellOf(a.y + a.h) === cellOf(b.y + b.h)
  );
}
