import { memo } from 'react';
import type { Document } from '@vantrel/document';
import { nodeHeight, nodeWidth, orthogonalRoute, roundedPath, trimEnd } from '../../geometry';

/** What a compared version had and the open document has lost: removed edges and nodes, dashed. */
export const GhostLayer = memo(function GhostLayer({
  base,
  removedNodes,
  removedEdges,
}: {
  base: Document;
  removedNodes: string[];
  removedEdges: string[];
}) {
  return (
    <g className="ghost-layer">
      {removedEdges.map((id) => {
        const e = base.edges[id];
        const a = e && base.nodes[e.from];
        const b = e && base.nodes[e.to];
        if (!e || !a || !b) return null;
        return <path key={id} className="ghost-edge" d={roundedPath(trimEnd(orthogonalRoute(a, e.fromSide, b, e.toSide)))} strokeDasharray="6 5" />;
      })}
      {removedNodes.map((id) => {
        const n = base.nodes[id];
        if (!n) return null;
        const w = nodeWidth(n);
        const h = nodeHeight(n);
        return (
          <g key={id} className="ghost-node" transform={`translate(${n.x},${n.y})`}>
            <rect width={w} height={h} rx={13} strokeDasharray="6 5" />
            <text x={w / 2} y={h / 2 + 4} textAnchor="middle">
              {n.label}
            </text>
          </g>
        );
      })}
    </g>
  );
});
