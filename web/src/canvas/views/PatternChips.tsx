import { memo } from 'react';
import type { PatternDef } from '../../catalog';
import { layoutChips } from './itemLayout';

interface Props {
  keys: readonly string[];
  defs: Readonly<Record<string, PatternDef | undefined>>;
  cx: number;
  cy: number;
  /** What the block keeps clear of, as in `layoutChips`; numbers, so the memo holds. */
  maxBottom?: number;
  minTop?: number;
}

/** Rows of resilience-pattern badges centred on a point; keys the catalogue does not know are skipped. */
function PatternChipsImpl({ keys, defs, cx, cy, maxBottom, minTop }: Props) {
  const known = keys.map((k) => defs[k]).filter((d): d is PatternDef => d !== undefined);
  if (known.length === 0) return null;
  const places = layoutChips(known, cx, cy, { maxBottom, minTop });
  return (
    <g className="pat-chips">
      {places.map((p, i) => {
        const def = known[i];
        return (
          <g key={`${p.key}-${i}`} className="pat-chip" transform={`translate(${p.x},${p.y})`}>
            <title>{`${def.label} — ${def.hint}`}</title>
            <rect className="pat-chip-bg" width={p.w} height={20} rx={10} />
            <g
              className="pat-chip-glyph"
              transform="translate(5,3) scale(0.5833333333333334)"
              fill="none"
              strokeWidth={2.2}
              strokeLinecap="round"
              strokeLinejoin="round"
              dangerouslySetInnerHTML={{ __html: def.svg }}
            />
            <text className="pat-chip-text" x={22} y={13.5}>
              {def.label}
            </text>
          </g>
        );
      })}
    </g>
  );
}

export const PatternChips = memo(PatternChipsImpl);
