/** A node's class and badges, shared by its view and the far picture, so both draw the same shapes. */
import type { LabNodeStats } from '../../store/uiTypes';
import type { LiveState, RiskMark } from './liveState';
import { riskPill } from './liveState';

export type DiffStatus = 'added' | 'changed' | undefined;

export interface NodeMarks {
  selected: boolean;
  diff?: DiffStatus;
  live?: LiveState;
  risk?: RiskMark;
  glowing: boolean;
  advice: number;
  assumed: number;
  decisions: number;
}

export interface Badge {
  className: string;
  x: number;
  y: number;
  width: number;
  height: number;
  rx: number;
  /** A fill set on the element itself, over its class. */
  fill?: string;
  text?: { className: string; x: number; y: number; label: string };
}

/** The node group's classes, in the order the stylesheet's rules expect them. */
export function nodeClassName(m: NodeMarks): string {
  const pill = riskPill(m.risk, m.live);
  return (
    'node' +
    (m.selected ? ' node-selected' : '') +
    (m.diff ? ` node-diff-${m.diff}` : '') +
    (m.live?.liveClass ?? '') +
    (pill.severity === 'critical' && pill.count > 0 ? ' node-risk-critical' : '') +
    (m.glowing ? ' node-advice-glow' : '')
  );
}

/**
 * The risk, advice, assumption and decision pills of a W × H node, in drawing order. Each pill sits
 * astride the node's border and its tints are see-through, so it is laid on an opaque backing in the
 * canvas colour: without one the border ran through it, on screen and in exports.
 */
export function nodeBadges(W: number, H: number, m: NodeMarks): Badge[] {
  const out: Badge[] = [];
  const { count, severity } = riskPill(m.risk, m.live);
  const pill = (className: string, x: number, y: number, width: number, text: Badge['text']) => {
    out.push({ className: 'pill-back', x, y, width, height: 17, rx: 8.5 });
    out.push({ className, x, y, width, height: 17, rx: 8.5, text });
  };
  if (severity && count > 0)
    pill(`risk-pill risk-pill-${severity}`, -8, -9, 38, { className: `risk-pill-text risk-pill-text-${severity}`, x: 11, y: 3, label: `⚠ ${count}` });
  if (m.advice > 0) pill('advice-pill', -8, H - 8, 36, { className: 'advice-pill-text', x: 10, y: H + 4, label: `✦ ${m.advice}` });
  if (m.assumed > 0) pill('asm-pill', W - 38, -9, 46, { className: 'node-asm', x: W - 15, y: 3, label: `${m.assumed} asm` });
  if (m.decisions > 0) pill('dec-pill', -8, H - 8, 40, { className: 'node-dec', x: 12, y: H + 4, label: `✎ ${m.decisions}` });
  return out;
}

/** The lab's utilisation bar and live pill of a W × H node with statistics. */
export function labBadges(W: number, H: number, stats: LabNodeStats | undefined, live: LiveState | undefined): Badge[] {
  if (!stats || !live) return [];
  const out: Badge[] = [];
  const u = live.utilisation;
  const k = live.problems;
  if (stats.up && stats.role !== 'generator') {
    out.push({ className: 'util-track', x: 12, y: H - 7, width: W - 24, height: 3.5, rx: 1.75 });
    out.push({
      className: 'util-bar',
      x: 12,
      y: H - 7,
      width: (W - 24) * u,
      height: 3.5,
      rx: 1.75,
      fill: u > 0.85 ? 'var(--coral)' : u > 0.5 ? 'var(--amber)' : 'var(--accent)',
    });
  }
  const label = !stats.up
    ? 'DOWN — killed'
    : stats.role === 'generator'
      ? `${stats.ok} sent · ${k} fail`
      : `${stats.ok} ok · p95 ${Math.round(stats.p95Ms)}ms`;
  out.push({
    className: 'live-pill' + (!stats.up ? ' live-pill-down' : k > 0 ? ' live-pill-warn' : ''),
    x: W / 2 - 62,
    y: H + 6,
    width: 124,
    height: 18,
    rx: 9,
    text: { className: 'live-pill-text', x: W / 2, y: H + 19, label },
  });
  return out;
}
