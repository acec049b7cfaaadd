import type { Rect } from '../marqueeSelection';
import { meets } from './viewportCulling';

/** Side of a finest grid cell in canvas units: a few nodes across, so a window meets tens of cells. */
const CELL = 512;
/** Cell coordinates are clamped to ±2^20, which keeps every cell key an exact integer. */
const LIMIT = 2 ** 20;
/** Grids of ever coarser cells, each twice the last one's side; an extent wider than the coarsest cell is kept aside. */
const LEVELS = 24;

const cellOf = (v: number, level: number) => Math.max(-LIMIT, Math.min(LIMIT - 1, Math.floor(v / (CELL * 2 ** level))));
const cellKey = (cx: number, cy: number) => (cx + LIMIT) * 2 * LIMIT + (cy + LIMIT);

/**
 * The grid an extent is listed in: the finest whose cell is as long as its longer side, so it meets at
 * most 2 × 2 cells there whatever its size (a long edge in the finest grid met thousands); -1 for the
 * extents kept aside.
 */
function levelOf(r: Rect): number {
  const side = Math.max(r.w, r.h);
  if (!(side <= CELL * 2 ** (LEVELS - 1))) return -1;
  return side <= CELL ? 0 : Math.ceil(Math.log2(side / CELL));
}

/**
 * One layer's item ids by the grid cells their extents meet, in step with the layer's map: `sync`
 * places the ids whose extent changed (an extent is recomputed only with its record, so an unchanged
 * item answers the same rectangle object), `candidates` lists what meets a window in map order, in
 * time that follows what the window holds rather than the size of the diagram.
 */
export class SpatialIndex {
  private readonly cells = Array.from({ length: LEVELS }, () => new Map<number, string[]>());
  private readonly wide = new Set<string>();
  private readonly placed = new Map<string, Rect>();
  private keys: readonly string[] = [];
  /** Each held id's place in map order; numbers only ever grow, so ids appended after an edit sort last. */
  private position = new Map<string, number>();
  private nextPosition = 0;
  /** Ids held but not yet placed, and the extents of the last synced map to place them by. */
  private readonly unplaced = new Set<string>();
  private extentOfUnplaced: (id: string) => Rect | null = () => null;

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
    this.unplaced.clear();
  }

  /** Re-places the given ids of the last synced keys, after their records changed. */
  update(touched: Iterable<string>, extentOf: (id: string) => Rect | null): void {
    this.extentOfUnplaced = extentOf;
    for (const id of touched) {
      this.unplaced.delete(id);
      this.place(id, extentOf(id));
    }
  }

  /**
   * Brings the index to `keys` after an edit that touched only the given ids (put in, replaced or
   * removed; `held` tells which the map now holds), in time that follows their count. False, changing
   * nothing, when the ids it put in are not the last of `keys` in order (an index key listed first):
   * then `sync` places them. With `later` the ids it puts in wait for `settle`; until then they are
   * held (and kept by `candidates` as extra ids) but found in no window.
   */
  edit(
    keys: readonly string[], touched: Iterable<string>, held: (id: string) => boolean, extentOf: (id: string) => Rect | null, later = false,
  ): boolean {
    const ids = [...new Set(touched)];
    const kept = ids.map(held);
    const added = new Set(ids.filter((id, i) => kept[i] && !this.position.has(id)));
    const tail = keys.slice(keys.length - added.size);
    if (!tail.every((id) => added.has(id))) return false;
    for (const id of tail) this.position.set(id, this.nextPosition++);
    ids.forEach((id, i) => {
      if (!kept[i]) this.position.delete(id);
    });
    this.keys = keys;
    this.extentOfUnplaced = extentOf;
    ids.forEach((id, i) => {
      if (later && added.has(id)) this.unplaced.add(id);
      else {
        this.unplaced.delete(id);
        this.place(id, kept[i] ? extentOf(id) : null);
      }
    });
    return true;
  }

  /** Whether some ids wait for `settle`. */
  get waiting(): boolean {
    return this.unplaced.size > 0;
  }

  /** Whether the id waits for `settle` to be placed. */
  isUnplaced(id: string): boolean {
    return this.unplaced.has(id);
  }

  /**
   * Places the ids an edit left unplaced (by the extents of the last synced map) until `deadline`, a
   * `performance.now()` time; true once none is left.
   */
  settle(deadline: number): boolean {
    for (const id of this.unplaced) {
      if (performance.now() >= deadline) return false;
      this.unplaced.delete(id);
      this.place(id, this.extentOfUnplaced(id));
    }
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
      for (let level = 0; level < LEVELS; level++) {
        const cells = this.cells[level];
        if (cells.size === 0) continue;
        const x1 = cellOf(win.x + win.w, level);
        const y1 = cellOf(win.y + win.h, level);
        for (let cx = cellOf(win.x, level); cx <= x1; cx++) {
          for (let cy = cellOf(win.y, level); cy <= y1; cy++) {
            const cell = cells.get(cellKey(cx, cy));
            if (cell) for (const id of cell) if (!found.has(id) && meets(this.placed.get(id)!, win)) found.add(id);
          }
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

  /** Lists the id in, or removes it from, every cell of its grid the rectangle meets (or the set kept aside). */
  private visitCells(rect: Rect, id: string, add: boolean): void {
    const level = levelOf(rect);
    if (level < 0) {
      if (add) this.wide.add(id);
      else this.wide.delete(id);
      return;
    }
    const cells = this.cells[level];
    const x1 = cellOf(rect.x + rect.w, level);
    const y1 = cellOf(rect.y + rect.h, level);
    for (let cx = cellOf(rect.x, level); cx <= x1; cx++) {
      for (let cy = cellOf(rect.y, level); cy <= y1; cy++) {
        const key = cellKey(cx, cy);
        const cell = cells.get(key);
        if (add) {
          if (cell) cell.push(id);
          else cells.set(key, [id]);
        } else if (cell) {
          const at = cell.indexOf(id);
          if (at < 0) continue;
          cell[at] = cell[cell.length - 1];
          cell.pop();
          if (cell.length === 0) cells.delete(key);
        }
      }
    }
  }
}

function sameCells(a: Rect, b: Rect): boolean {
  const level = levelOf(a);
  if (level !== levelOf(b)) return false;
  if (level < 0) return true;
  const same = (u: number, v: number) => cellOf(u, level) === cellOf(v, level);
  return same(a.x, b.x) && same(a.y, b.y) && same(a.x + a.w, b.x + b.w) && same(a.y + a.h, b.y + b.h);
}
