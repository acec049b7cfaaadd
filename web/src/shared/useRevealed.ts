import { useEffect, useState } from 'react';

/**
 * How many items of a long list to draw: the first `first` at once and `batch` more after each
 * animation frame until all `total` are, so a list of thousands never mounts in one task and the page
 * stays responsive while it fills in. Mount the list under a new key to start again from the top.
 */
export function useRevealed(total: number, first: number, batch: number): number {
  const [n, setN] = useState(Math.min(total, first));
  useEffect(() => {
    if (n >= total) return;
    // Each batch mounts in a task after its frame is drawn: mounted from the frame's own callback, it
    // held back that frame, the first one after the list appeared among them (a delete's).
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setN((c) => Math.min(total, c + batch)), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [n, total, batch]);
  return n;
}
