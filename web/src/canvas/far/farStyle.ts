/**
 * The far picture's colours, widths and fonts, read from the stylesheet through sample elements
 * that carry the same classes as the SVG views, so the picture follows the theme and the canvas's
 * own rules without a second copy of them.
 */
export interface Drawn {
  fill: string;
  stroke: string;
  strokeWidth: number;
  dash: number[];
  /** The opacity of the element and its sample ancestors together. */
  opacity: number;
  font: string;
}

const NONE = new Set(['', 'none', 'transparent', 'rgba(0, 0, 0, 0)']);

/** Whether a computed colour paints anything. */
export const paints = (colour: string) => !NONE.has(colour) && !colour.startsWith('url(');

export class FarStyles {
  private readonly cache = new Map<string, Drawn>();

  /** `host` is a hidden group inside the canvas's SVG element, so its rules apply to the samples. */
  constructor(private readonly host: SVGGElement) {}

  /** Forgets what was read, after a theme change. */
  clear(): void {
    this.cache.clear();
    this.host.replaceChildren();
  }

  /** The style of the element marked `data-read` in an SVG fragment of sample markup. */
  read(markup: string): Drawn {
    const hit = this.cache.get(markup);
    if (hit) return hit;
    const g = document.createElementNS('http://www.w3.org/2000/svg', 'g');
    g.innerHTML = markup;
    this.host.appendChild(g);
    const el = g.querySelector('[data-read]') ?? g;
    const cs = getComputedStyle(el);
    let opacity = 1;
    for (let at: Element | null = el; at && at !== g; at = at.parentElement) opacity *= Number(getComputedStyle(at).opacity || 1);
    const drawn: Drawn = {
      fill: el.tagName === 'stop' ? cs.stopColor : cs.fill,
      stroke: cs.stroke,
      strokeWidth: parseFloat(cs.strokeWidth) || 0,
      dash: cs.strokeDasharray && cs.strokeDasharray !== 'none' ? cs.strokeDasharray.split(/[\s,]+/).map(parseFloat).filter(Number.isFinite) : [],
      opacity,
      font: `${cs.fontStyle} ${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`,
    };
    this.cache.set(markup, drawn);
    return drawn;
  }
}
