import { useEffect, useRef } from 'react';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { newTraffic, stepTraffic, type TrafficState } from './trafficStep';
import './lab.css';

const reducedMotion = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

/** A dot of radius 3 at scale `px` device pixels per canvas unit, drawn once and stamped per dot. */
function dotSprite(px: number, color: string): HTMLCanvasElement {
  const r = 3 * px;
  const size = Math.ceil(2 * r) + 2;
  const sprite = document.createElement('canvas');
  sprite.width = sprite.height = size;
  const ctx = sprite.getContext('2d')!;
  ctx.fillStyle = color;
  ctx.globalAlpha = 0.85;
  ctx.beginPath();
  ctx.arc(size / 2, size / 2, r, 0, 2 * Math.PI);
  ctx.fill();
  return sprite;
}

let sprite: { key: string; image: HTMLCanvasElement } | null = null;

/**
 * Clears the layer and stamps this frame's dots that fall inside it. Stamping a ready-drawn dot
 * is several times cheaper than filling an arc per dot, and dots outside the view cost nothing.
 */
function drawDots(canvas: HTMLCanvasElement, xy: readonly number[]) {
  const dpr = devicePixelRatio || 1;
  const w = Math.round(canvas.clientWidth * dpr);
  const h = Math.round(canvas.clientHeight * dpr);
  if (canvas.width !== w || canvas.height !== h) Object.assign(canvas, { width: w, height: h });
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  ctx.clearRect(0, 0, w, h);
  const { x, y, z } = useUi.getState().view;
  const px = dpr * z;
  const color = getComputedStyle(canvas).color; // the theme's accent, via the stylesheet
  const key = `${px}|${color}`;
  if (sprite?.key !== key) sprite = { key, image: dotSprite(px, color) };
  const half = sprite.image.width / 2;
  let shown = 0;
  for (let i = 0; i < xy.length; i += 2) {
    const sx = dpr * x + xy[i] * px - half;
    const sy = dpr * y + xy[i + 1] * px - half;
    if (sx < -2 * half || sy < -2 * half || sx > w || sy > h) continue;
    ctx.drawImage(sprite.image, Math.round(sx), Math.round(sy));
    shown++;
  }
  canvas.dataset.dots = String(xy.length / 2);
  canvas.dataset.shown = String(shown);
}

function clear(canvas: HTMLCanvasElement) {
  canvas.getContext('2d')?.clearRect(0, 0, canvas.width, canvas.height);
  canvas.dataset.dots = '0';
}

/**
 * Request dots along the edges while the lab panel is open and a run is going. They are painted on
 * a 2D canvas laid over the diagram, each frame from scratch: a thousand edges at the cap make some
 * ten thousand dots, which as SVG elements (or even one SVG path) cost tens of milliseconds a frame
 * to lay out and paint, and inside the diagram's own layer would repaint every node under them.
 */
export function TokenLayer() {
  const active = useUi((s) => s.lab.open && s.lab.running);
  const layer = useRef<HTMLCanvasElement>(null);
  // The spawn fractions outlive an activation; the dots do not.
  const traffic = useRef<TrafficState>(newTraffic());

  useEffect(() => {
    const canvas = layer.current;
    if (!active || !canvas || reducedMotion()) return;
    let last = performance.now();
    const xy: number[] = [];
    let frame = requestAnimationFrame(function tick(now) {
      const { stats, rates } = useUi.getState().lab;
      drawDots(canvas, stepTraffic(traffic.current, useDoc.getState().doc, stats, rates, now - last, xy));
      last = now;
      frame = requestAnimationFrame(tick);
    });
    return () => {
      cancelAnimationFrame(frame);
      clear(canvas);
      traffic.current.dots.clear();
      traffic.current.routes.clear();
    };
  }, [active]);

  return <canvas ref={layer} className="token-layer" data-dots="0" aria-hidden="true" />;
}
