import { memo } from 'react';

const OBJ_COLORS = ['blue', 'green', 'amber', 'red', 'purple', 'gray'] as const;

function Arrow({ id, className, fill }: { id: string; className: string; fill?: string }) {
  return (
    <marker id={id} viewBox="0 0 10 10" refX={8.5} refY={5} markerWidth={7} markerHeight={7} orient="auto-start-reverse">
      <path className={className} d="M0 0L10 5L0 10z" style={fill ? { fill } : undefined} />
    </marker>
  );
}

/** The grid's patterns (dots every 24 units, major lines every 120), the node gradient and the arrow markers, drawn once per canvas. */
export const CanvasDefs = memo(function CanvasDefs() {
  return (
    <defs>
      <pattern id="dots" width={24} height={24} patternUnits="userSpaceOnUse">
        <circle className="grid-dot" cx={1} cy={1} r={1} />
      </pattern>
      <pattern id="majorGrid" width={120} height={120} patternUnits="userSpaceOnUse">
        <path className="grid-major" d="M120 0H0V120" />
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
