/**
 * The ids whose records differ between two versions of a record map holding the same ids in the same
 * order, or null when the ids or their order differ. One pass of lookups, no per-record work.
 */
export function changedRecords<T>(prev: Readonly<Record<string, T>>, next: Readonly<Record<string, T>>): string[] | null {
  if (prev === next) return [];
  const a = Object.keys(prev);
  const b = Object.keys(next);
  if (a.length !== b.length) return null;
  const out: string[] = [];
  for (let i = 0; i < b.length; i++) {
    const id = b[i];
    if (a[i] !== id) return null;
    if (prev[id] !== next[id]) out.push(id);
  }
  return out;
}
