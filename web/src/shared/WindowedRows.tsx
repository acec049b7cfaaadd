import type { ReactNode } from 'react';
import { useRowWindow } from './useRowWindow';

/**
 * A long list inside a scrolling panel with only the rows in view (and a margin) mounted, between
 * spacers that keep every row at its place and the list at its height. `row(i)` draws row i, keyed.
 */
export function WindowedRows({ count, estimate, row }: { count: number; estimate: number; row: (i: number) => ReactNode }) {
  const { start, end, before, after, ref } = useRowWindow(count, estimate);
  const rows: ReactNode[] = [];
  for (let i = start; i < end; i++) rows.push(row(i));
  return (
    <div ref={ref}>
      {before > 0 && <div data-spacer="" style={{ height: before }} />}
      {rows}
      {after > 0 && <div data-spacer="" style={{ height: after }} />}
    </div>
  );
}
