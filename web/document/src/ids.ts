// Random ids. `crypto.randomUUID` exists only in secure contexts, so pages served over plain
// http fall back to a version-4 UUID built from `crypto.getRandomValues`.

function randomUuid(): string {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/** A document id: a whole random UUID. */
export function newDocId(): string {
  return randomUuid();
}

/** Random 32-bit words, drawn a block at a time: a paste of thousands of records takes an id each. */
const words = new Uint32Array(1024);
let nextWord = words.length;
/** Two hex digits per byte value, so an id is four lookups rather than a number formatted and tested. */
const HEX = Array.from({ length: 256 }, (_, b) => b.toString(16).padStart(2, '0'));

/** Whether every hex digit of the word is 0-9: no digit has its top bit set with either of the next two. */
const allDecimal = (w: number) => (w & ((w << 1) | (w << 2)) & 0x88888888) === 0;

/**
 * An element id (node, edge, note, box, decision, flow, topic; also folders and versions): 8 lower-case
 * hex digits, never all decimal. An object enumerates integer-like keys before all others, so a new
 * record under "12345678" would be listed, and drawn, ahead of the records added before it. The 8
 * digits are 32 random bits, as the first 8 characters of a version-4 UUID are. An id `taken` answers
 * true for is drawn again.
 */
export function newElementId(taken?: (id: string) => boolean): string {
  for (;;) {
    if (nextWord === words.length) {
      crypto.getRandomValues(words);
      nextWord = 0;
    }
    const w = words[nextWord++];
    if (allDecimal(w)) continue;
    const id = HEX[w >>> 24] + HEX[(w >>> 16) & 255] + HEX[(w >>> 8) & 255] + HEX[w & 255];
    if (!taken?.(id)) return id;
  }
}
