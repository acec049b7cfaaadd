import { memo } from 'react';

/** The dots of one major cell, 24 units apart. */
const GRID_DOTS = Array.from({ length: 25 }, (_, i) => i);

const OBJ_COLORS = ['blue', 'green', 'amber', 'red', 'purple', 'gray'] as const;

function Arrow({ id, className, fill }: { id: string; className: string; fill?: string }) {
  return (
    <marker id={id} viewBox="0 0 10 10" refX={8.5} refY={5} markerWidth={7} markerHeight={7} orient="auto-start-reverse">
      <path className={className} d="M0 0L10 5L0 10z" style={fill ? { fill } : undefined} />
    </marker>
  );
}

/** The grid's pattern (major lines every 120 units, dots every 24), the node gradient and the arrow markers, drawn once per canvas. */
export const CanvasDefs = memo(function CanvasDefs() {
  return (
    <defs>
      <pattern id="grid" width={120} height={120} patternUnits="userSpaceOnUse">
        <path className="grid-major" d="M120 0H0V120" />
        {GRID_DOTS.map((d) => (
          <circle key={d} className="grid-dot" cx={(d % 5) * 24 + 1} cy={Math.floor(d / 5) * 24 + 1} r={1} />
        ))}
      </pattern>
      <linearGradient id="nodeGrad" x1={0} y1={0} x2={0} y2={1}>
        <stop className="node-grad-a" offset="0%" />
        <stop className="node-grad-b" offset="100%" />
      </linearGradient>
      <Arrow id="arrow" className="arrow-head" />
      <Arrow id="arrowSel" className="arrow-head-sel" />
      {OBJ_COLORS.map((c) => (
        <Arrow key={c} id={`arrow-${c}`} className="arrow-head-obj" fill={`var(--obj-${c})`} />
      ))}
    </defs>
  );
});
