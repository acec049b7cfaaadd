import { useEffect, useState, type RefObject } from 'react';
import { canvasPoint } from '../canvasPoint';
import type { Rect } from '../marqueeSelection';

/** Side of the probe square in canvas units; the pointer's moves inside one square change nothing. */
const PROBE = 16;

/**
 * While the far picture is shown, the square of canvas around the pointer (`farMounted` mounts the items
 * meeting it), or null once the pointer has left the canvas. Read on the SVG element's pointer moves, in
 * the capture phase, so items that stop their events do not hide them.
 */
export function useFarProbe(svgRef: RefObject<SVGSVGElement>, far: boolean): Rect | null {
  const [probe, setProbe] = useState<Rect | null>(null);
  useEffect(() => {
    const svg = svgRef.current;
    if (!far || !svg) {
      setProbe(null);
      return;
    }
    const move = (e: PointerEvent) => {
      const p = canvasPoint({ clientX: e.clientX, clientY: e.clientY, currentTarget: svg });
      const x = Math.floor(p.x / PROBE) * PROBE;
      const y = Math.floor(p.y / PROBE) * PROBE;
      setProbe((r) => (r && r.x === x && r.y === y ? r : { x, y, w: PROBE, h: PROBE }));
    };
    const leave = () => setProbe(null);
    svg.addEventListener('pointermove', move, true);
    svg.addEventListener('pointerdown', move, true);
    svg.addEventListener('pointerleave', leave);
    return () => {
      svg.removeEventListener('pointermove', move, true);
      svg.removeEventListener('pointerdown', move, true);
      svg.removeEventListener('pointerleave', leave);
    };
  }, [svgRef, far]);
  return probe;
}
