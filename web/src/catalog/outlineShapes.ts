// Builders for the outline artwork: every glyph is made of these four element kinds only, so the
// drawing view can impose fill, stroke and caps on all of them.

type Extra = Record<string, string | number>;

const fmt = (n: number): string => String(Math.round(n * 100) / 100);

function attrs(extra?: Extra): string {
  if (!extra) return '';
  return Object.entries(extra).map(([k, v]) => ` ${k}="${v}"`).join('');
}

export const circle = (cx: number, cy: number, r: number, extra?: Extra): string =>
  `<circle cx="${fmt(cx)}" cy="${fmt(cy)}" r="${fmt(r)}"${attrs(extra)}/>`;

export const ellipse = (cx: number, cy: number, rx: number, ry: number, extra?: Extra): string =>
  `<ellipse cx="${fmt(cx)}" cy="${fmt(cy)}" rx="${fmt(rx)}" ry="${fmt(ry)}"${attrs(extra)}/>`;

export const rect = (x: number, y: number, w: number, h: number, rx: number, extra?: Extra): string =>
  `<rect x="${fmt(x)}" y="${fmt(y)}" width="${fmt(w)}" height="${fmt(h)}" rx="${fmt(rx)}"${attrs(extra)}/>`;

export const path = (d: string, extra?: Extra): string => `<path d="${d}"${attrs(extra)}/>`;

/** Path data of a closed polygon through the given points. */
export function polygonData(points: ReadonlyArray<readonly [number, number]>): string {
  return points.map(([x, y], i) => `${i === 0 ? 'M' : 'L'}${fmt(x)} ${fmt(y)}`).join('') + 'Z';
}

/** Points of a regular polygon; `turn` rotates the first vertex from straight up (in degrees). */
export function regularPoints(n: number, cx: number, cy: number, r: number, turn = 0): Array<[number, number]> {
  const out: Array<[number, number]> = [];
  for (let i = 0; i < n; i++) {
    const a = ((turn + (360 * i) / n - 90) * Math.PI) / 180;
    out.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return out;
}

/** A gear outline with `teeth` teeth between the two radii. */
export function gearData(cx: number, cy: number, inner: number, outer: number, teeth: number): string {
  const pts: Array<[number, number]> = [];
  const step = (2 * Math.PI) / teeth;
  for (let i = 0; i < teeth; i++) {
    const a = i * step - Math.PI / 2;
    for (const [da, r] of [[-0.3, inner], [-0.16, outer], [0.16, outer], [0.3, inner]] as const) {
      pts.push([cx + r * Math.cos(a + da * step), cy + r * Math.sin(a + da * step)]);
    }
  }
  return polygonData(pts);
}
