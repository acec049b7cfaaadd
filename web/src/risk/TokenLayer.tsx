import { useEffect, useRef } from 'react';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { newTraffic, stepTraffic, type TrafficState } from './trafficStep';
import './lab.css';

const reducedMotion = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

/**
 * Request dots along the edges while the lab panel is open and a run is going. Each frame replaces
 * the group's markup instead of rendering through React, so dozens of busy edges stay smooth.
 */
export function TokenLayer() {
  const active = useUi((s) => s.lab.open && s.lab.running);
  const group = useRef<SVGGElement>(null);
  // The spawn fractions outlive an activation; the dots do not.
  const traffic = useRef<TrafficState>(newTraffic());

  useEffect(() => {
    const g = group.current;
    if (!active || !g || reducedMotion()) return;
    let last = performance.now();
    let frame = requestAnimationFrame(function tick(now) {
      const { stats, rates } = useUi.getState().lab;
      g.innerHTML = stepTraffic(traffic.current, useDoc.getState().doc, stats, rates, now - last);
      last = now;
      frame = requestAnimationFrame(tick);
    });
    return () => {
      cancelAnimationFrame(frame);
      g.replaceChildren();
      traffic.current.dots.clear();
    };
  }, [active]);

  return <g ref={group} className="token-layer" pointerEvents="none" />;
}
