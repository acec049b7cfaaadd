import { useEffect, useState } from 'react';

/**
 * How many items of a long list to draw: the first `first` at once and `batch` more each animation
 * frame until all `total` are, so a list of thousands never mounts in one task and the page stays
 * responsive while it fills in. Mount the list under a new key to start again from the top.
 */
export function useRevealed(total: number, first: number, batch: number): number {
  const [n, setN] = useState(Math.min(total, first));
  useEffect(() => {
    if (n >= total) return;
    const frame = requestAnimationFrame(() => setN((c) => Math.min(total, c + batch)));
    return () => cancelAnimationFrame(frame);
  }, [n, total, batch]);
  return n;
}
