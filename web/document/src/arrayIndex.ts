const MAX_ARRAY_INDEX = 4294967294;

/**
 * Whether a key is an array index ("0" … "4294967294", no leading zeros): engines list such own keys
 * of an object first, in ascending numeric order, before every other key in insertion order.
 */
export function isArrayIndex(key: string): boolean {
  const n = key.length;
  if (n === 0 || n > 10) return false;
  const first = key.charCodeAt(0);
  if (first < 48 || first > 57 || (first === 48 && n > 1)) return false;
  for (let i = 1; i < n; i++) {
    const c = key.charCodeAt(i);
    if (c < 48 || c > 57) return false;
  }
  return n < 10 || Number(key) <= MAX_ARRAY_INDEX;
}

