import type { LabSample } from '../store/useUi';

export const SPARK_W = 232;
export const SPARK_H = 44;
const SLOTS = 60;
const SLOT_W = SPARK_W / SLOTS;
const f1 = (v: number) => v.toFixed(1);

export interface SparklineProps {
  title: string;
  value: string;
  points: readonly LabSample[];
  kind: 'throughput' | 'latency';
}

/** The last minute of the lab history: stacked ok/fail bars, or the p95 line with its newest point. */
export function Sparkline({ title, value, points, kind }: SparklineProps) {
  const shown = points.slice(-SLOTS);
  const n = shown.length;
  const scale = Math.max(1, ...shown.map((p) => (kind === 'throughput' ? p.okRate + p.failRate : p.p95)));
  return (
    <div className="spark">
      <div className="spark-head">
        <span>{title}</span>
        <span className="spark-value">{value}</span>
      </div>
      <svg className="spark-svg" viewBox={`0 0 ${SPARK_W} ${SPARK_H}`} role="img" aria-label={title} preserveAspectRatio="none">
        <line className="spark-baseline" x1={0} y1={43.5} x2={SPARK_W} y2={43.5} />
        {kind === 'throughput' ? shown.map((p, d) => <Bars key={d} p={p} x={SPARK_W - (n - d) * SLOT_W} scale={scale} />) : <Line points={shown} scale={scale} />}
      </svg>
    </div>
  );
}

function Bars({ p, x, scale }: { p: LabSample; x: number; scale: number }) {
  const h = (p.okRate / scale) * 38;
  const f = (p.failRate / scale) * 38;
  const width = Math.max(1, SLOT_W - 1.5);
  return (
    <>
      {h > 0 && (
        <rect className="spark-ok" x={x} y={SPARK_H - h} width={width} height={h} rx={1}>
          <title>{`t+${p.t}s: ${p.okRate} ok/s${p.failRate !== 0 ? `, ${p.failRate} fail/s` : ''}`}</title>
        </rect>
      )}
      {f > 0 && <rect className="spark-fail" x={x} y={h > 0 ? SPARK_H - h - f - 1 : SPARK_H - f} width={width} height={f} rx={1} />}
    </>
  );
}

function Line({ points, scale }: { points: readonly LabSample[]; scale: number }) {
  const n = points.length;
  if (n < 2) return null;
  const y = (p95: number) => 41 - (p95 / scale) * 36;
  const line = points.map((p, g) => `${f1(SPARK_W - (n - g) * SLOT_W + SLOT_W / 2)},${f1(y(p.p95))}`).join(' ');
  return (
    <>
      <polyline className="spark-line" points={line} />
      <circle className="spark-dot" r={2.5} cx={f1(SPARK_W - SLOT_W / 2)} cy={f1(y(points[n - 1].p95))} />
    </>
  );
}
