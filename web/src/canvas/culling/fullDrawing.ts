/**
 * While an export copies the live picture, the canvas mounts every item rather than only those near
 * the view, so the copy holds the whole diagram.
 */
let depth = 0;
const listeners = new Set<() => void>();

export function subscribeFullDrawing(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function fullDrawing(): boolean {
  return depth > 0;
}

export async function withFullDrawing<T>(step: () => Promise<T>): Promise<T> {
  depth++;
  if (depth === 1) listeners.forEach((l) => l());
  try {
    return await step();
  } finally {
    depth--;
    if (depth === 0) listeners.forEach((l) => l());
  }
}
