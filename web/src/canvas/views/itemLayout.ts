/** Sizes and text layout of the item views, kept pure so the rules can be checked in isolation. */

export interface NodeLayout {
  lines: string[];
  showLabel: boolean;
  showSub: boolean;
  iconScale: number;
  iconTop: number;
}

export function nodeLayout(label: string, w: number, h: number): NodeLayout {
  const max = Math.max(4, Math.floor(w / 8.2));
  const lines = label
    .split('\n')
    .slice(0, 3)
    .map((l) => (l.length > max ? `${l.slice(0, max - 1)}…` : l));
  const showLabel = h >= 58 && w >= 64;
  const showSub = h >= 78 && w >= 90;
  const iconScale = Math.min(2.2, Math.max(0.8, Math.min(w, h) / 92));
  const iconTop = showLabel ? Math.max(6, 0.11 * h) : h / 2 - 12 * iconScale;
  return { lines, showLabel, showSub, iconScale, iconTop };
}

export interface LabelBox {
  lines: string[];
  w: number;
  h: number;
}

/** The box behind an edge label: at most four lines. */
export function edgeLabelBox(label: string): LabelBox {
  const lines = label.split('\n').slice(0, 4);
  const longest = Math.max(...lines.map((l) => l.length));
  return { lines, w: longest * 6.4 + 16, h: 8 + 13 * lines.length };
}

export interface ChipPlace {
  key: string;
  x: number;
  y: number;
  w: number;
}

const CHIP_H = 20;
const CHIP_GAP = 4;
const ROW_MAX = 230;

export function chipWidth(label: string): number {
  return 24 + 6 * label.length + 8;
}

/**
 * Where the block of chips may not reach: its bottom no lower than `maxBottom` (an edge label under it),
 * its top no higher than `minTop` (the pills along a node's lower edge above it).
 */
export interface ChipClearance {
  maxBottom?: number;
  minTop?: number;
}

/**
 * Chips in rows no wider than 230, each row centred on (cx, cy)'s x, the block centred on its y unless
 * that would cover what `clear` keeps free; then the block moves just clear of it.
 */
export function layoutChips(chips: readonly { key: string; label: string }[], cx: number, cy: number, clear: ChipClearance = {}): ChipPlace[] {
  const rows: { key: string; w: number }[][] = [];
  let row: { key: string; w: number }[] = [];
  let rowW = 0;
  for (const c of chips) {
    const w = chipWidth(c.label);
    if (row.length > 0 && rowW + CHIP_GAP + w > ROW_MAX) {
      rows.push(row);
      row = [];
      rowW = 0;
    }
    rowW += (row.length > 0 ? CHIP_GAP : 0) + w;
    row.push({ key: c.key, w });
  }
  if (row.length > 0) rows.push(row);
  const blockH = rows.length * CHIP_H + (rows.length - 1) * CHIP_GAP;
  let top = cy - blockH / 2;
  if (clear.maxBottom !== undefined) top = Math.min(top, clear.maxBottom - blockH);
  if (clear.minTop !== undefined) top = Math.max(top, clear.minTop);
  const out: ChipPlace[] = [];
  rows.forEach((r, i) => {
    const total = r.reduce((s, c) => s + c.w, 0) + (r.length - 1) * CHIP_GAP;
    let x = cx - total / 2;
    const y = top + i * (CHIP_H + CHIP_GAP);
    for (const c of r) {
      out.push({ key: c.key, x, y, w: c.w });
      x += c.w + CHIP_GAP;
    }
  });
  return out;
}

/** Space left between a block of chips and the label or pills it keeps clear of. */
const CHIP_CLEARANCE = 3;

/** The lowest an edge's chips may reach: just above its label box, centred on the label point. */
export const edgeChipsMaxBottom = (labelY: number, labelH: number) => labelY - labelH / 2 - CHIP_CLEARANCE;

/**
 * The highest a node's chips may start: below the pills on its lower edge, the corner pills (17 high
 * from H − 8) or, while the lab shows its statistics, the live pill (18 high from H + 6).
 */
export const nodeChipsMinTop = (h: number, live: boolean) => h + (live ? 24 : 9) + CHIP_CLEARANCE;
