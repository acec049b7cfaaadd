/**
 * The parts of a far picture a pan leaves to draw, in device pixels of the picture. A pan's new window
 * is mounted ahead of the view, so the strips it uncovers lie beyond the visible part of the canvas for
 * a few frames; they are cut into pieces drawn one a frame, nearest the view first, and any piece the
 * view reaches is drawn before that frame is painted.
 */

export interface PxRect {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** Pixels a piece holds at most: the raster of a whole strip of a dense window took a frame and more. */
export const PIECE_PIXELS = 150_000;

/** The strips a picture of pw × ph uncovers when its content moves by (−dx, −dy). */
export function uncovered(dx: number, dy: number, pw: number, ph: number): PxRect[] {
  const rects: PxRect[] = [];
  if (dx > 0) rects.push({ x: pw - dx, y: 0, w: dx, h: ph });
  if (dx < 0) rects.push({ x: 0, y: 0, w: -dx, h: ph });
  if (dy > 0) rects.push({ x: 0, y: ph - dy, w: pw, h: dy });
  if (dy < 0) rects.push({ x: 0, y: 0, w: pw, h: -dy });
  return rects;
}

/**
 * Each rectangle cut into pieces of at most `most` pixels, each as long as it and a whole number of
 * pixels thick: a view coming across a strip meets its pieces one after the other.
 */
export function cutPieces(rects: PxRect[], most = PIECE_PIXELS): PxRect[] {
  const out: PxRect[] = [];
  for (const r of rects) {
    const n = Math.max(1, Math.ceil((r.w * r.h) / most));
    const across = r.h >= r.w;
    const side = across ? r.w : r.h;
    for (let i = 0; i < n; i++) {
      const a = Math.round((side * i) / n);
      const b = Math.round((side * (i + 1)) / n);
      if (b > a) out.push(across ? { x: r.x + a, y: r.y, w: b - a, h: r.h } : { x: r.x, y: r.y + a, w: r.w, h: b - a });
    }
  }
  return out;
}

/** Pieces still to draw after the picture's content moved by (−dx, −dy): moved with it and kept to the picture. */
export function movePieces(pieces: PxRect[], dx: number, dy: number, pw: number, ph: number): PxRect[] {
  const out: PxRect[] = [];
  for (const p of pieces) {
    const x0 = Math.max(0, p.x - dx);
    const y0 = Math.max(0, p.y - dy);
    const x1 = Math.min(pw, p.x - dx + p.w);
    const y1 = Math.min(ph, p.y - dy + p.h);
    if (x1 > x0 && y1 > y0) out.push({ x: x0, y: y0, w: x1 - x0, h: y1 - y0 });
  }
  return out;
}

const gap = (p: PxRect, v: PxRect) =>
  Math.max(0, v.x - (p.x + p.w), p.x - (v.x + v.w)) + Math.max(0, v.y - (p.y + p.h), p.y - (v.y + v.h));

/**
 * The pieces to draw before the next paint: every one that meets the visible rectangle `seen`, and
 * when none does, the `ahead` nearest to it; the rest stay for later frames.
 */
export function piecesDue(pieces: PxRect[], seen: PxRect, ahead = 1): { due: PxRect[]; rest: PxRect[] } {
  const scored = pieces.map((p) => ({ p, d: gap(p, seen) }));
  let due = scored.filter((s) => s.d === 0);
  if (due.length === 0) due = [...scored].sort((a, b) => a.d - b.d).slice(0, ahead);
  const taken = new Set(due.map((s) => s.p));
  return { due: due.map((s) => s.p), rest: pieces.filter((p) => !taken.has(p)) };
}
