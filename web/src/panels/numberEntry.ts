export interface NumberRange {
  min?: number;
  max?: number;
}

/**
 * The value to store for the text typed into a number field: an empty field counts as 0, the result
 * is clamped into the range, and anything that is not a finite number (such as "1e400", which would
 * be written to the file as null) is refused with null.
 */
export function numberEntry(text: string, { min = -Infinity, max = Infinity }: NumberRange = {}): number | null {
  const t = text.trim();
  const v = t === '' ? 0 : Number(t);
  if (!Number.isFinite(v)) return null;
  return Math.min(max, Math.max(min, v));
}
