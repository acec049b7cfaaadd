import { useEffect, useRef } from 'react';
import { useDoc } from '../store/useDoc';
import { useUi, type ViewTransform } from '../store/useUi';
import { newTraffic, stepTraffic, type SightRect, type TrafficState } from './trafficStep';
import './lab.css';

const DOT_RADIUS = 3;

const reducedMotion = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

const oneDecimal = (v: number) => Math.round(v * 10) / 10;

/** One path of this frame's dots, each a circle of radius 3 drawn as two half-circle arcs. */
function dotsPath(xy: readonly number[]): string {
  const r = DOT_RADIUS;
  let d = '';
  for (let i = 0; i < xy.length; i += 2) {
    d += `M${oneDecimal(xy[i] - r)} ${oneDecimal(xy[i + 1])}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`;
  }
  return d;
}

/** The part of the diagram the layer shows, in canvas units, widened by a dot's radius. */
function sightOf(layer: SVGSVGElement, { x, y, z }: ViewTransform, out: SightRect) {
  const pad = DOT_RADIUS + 1;
  out.x0 = -x / z - pad;
  out.y0 = -y / z - pad;
  out.x1 = (layer.clientWidth - x) / z + pad;
  out.y1 = (layer.clientHeight - y) / z + pad;
}

/**
 * Request dots along the edges while the lab panel is open and a run is going, redrawn each frame
 * outside the view framework as one path in an SVG layer of its own over the diagram. A thousand edges
 * at the cap make some ten thousand dots: as elements they would cost tens of milliseconds a frame,
 * and inside the diagram's own layer they would repaint every node under them; as one path in a
 * composited layer, only the dots in sight are written and painted.
 */
export function TokenLayer() {
  const active = useUi((s) => s.lab.open && s.lab.running);
  const layer = useRef<SVGSVGElement>(null);
  const group = useRef<SVGGElement>(null);
  const path = useRef<SVGPathElement>(null);
  // The spawn fractions outlive an activation; the dots do not.
  const traffic = useRef<TrafficState>(newTraffic());

  useEffect(() => {
    const svg = layer.current;
    const g = group.current;
    const dots = path.current;
    if (!active || !svg || !g || !dots || reducedMotion()) return;
    let last = performance.now();
    const xy: number[] = [];
    const sight: SightRect = { x0: 0, y0: 0, x1: 0, y1: 0 };
    let shownView: ViewTransform | null = null;
    let frame = requestAnimationFrame(function tick(now) {
      const { lab, view } = useUi.getState();
      sightOf(svg, view, sight);
      stepTraffic(traffic.current, useDoc.getState().doc, lab.stats, lab.rates, now - last, xy, sight);
      last = now;
      if (view !== shownView) {
        g.setAttribute('transform', `translate(${view.x} ${view.y}) scale(${view.z})`);
        shownView = view;
      }
      dots.setAttribute('d', dotsPath(xy));
      svg.dataset.dots = String(traffic.current.moved);
      svg.dataset.shown = String(xy.length / 2);
      frame = requestAnimationFrame(tick);
    });
    return () => {
      cancelAnimationFrame(frame);
      dots.removeAttribute('d');
      svg.dataset.dots = svg.dataset.shown = '0';
      traffic.current.dots.clear();
      traffic.current.routes.clear();
    };
  }, [active]);

  return (
    <svg ref={layer} className="token-layer" data-dots="0" aria-hidden="true">
      <g ref={group}>
        <path ref={path} className="token" />
      </g>
    </svg>
  );
}
