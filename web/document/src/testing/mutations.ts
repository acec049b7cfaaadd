// Mutations of valid document files and values for property tests of the reader.
import type { Rng } from './randomDocument';

type Place = { holder: Record<string, unknown>; key: string; path: string[] };

/** Every member and element of a JSON-like value, with the object or array that holds it. */
export function places(value: unknown, path: string[] = [], out: Place[] = []): Place[] {
  if (value && typeof value === 'object') {
    for (const key of Object.keys(value)) {
      const here = [...path, key];
      out.push({ holder: value as Record<string, unknown>, key, path: here });
      places((value as Record<string, unknown>)[key], here, out);
    }
  }
  return out;
}

/** A value of another JSON type than `v`; no field of a document accepts both. */
export function otherType(v: unknown): unknown {
  if (typeof v === 'string') return 1;
  if (typeof v === 'number') return String(v);
  if (typeof v === 'boolean') return 'true';
  if (v === null) return 1;
  return 'x';
}

const pickFrom = <T>(rng: Rng, list: readonly T[]): T => list[Math.floor(rng() * list.length)];

/** A text derived from a valid document file that no reader may accept. */
export function invalidText(text: string, rng: Rng): string {
  const value = JSON.parse(text);
  // A topic's parent is the one field where null is valid.
  const spots = places(value).filter(({ path }) => !(path[0] === 'mind' && path[2] === 'parent' && path.length === 3));
  switch (Math.floor(rng() * 5)) {
    case 0: // cut off before the closing brace
      return text.slice(0, 1 + Math.floor(rng() * (text.lastIndexOf('}') - 1)));
    case 1: {
      const { holder, key } = pickFrom(rng, spots);
      holder[key] = null;
      break;
    }
    case 2: {
      const { holder, key } = pickFrom(rng, spots);
      holder[key] = otherType(holder[key]);
      break;
    }
    case 3:
      value.docVersion = pickFrom(rng, [2, 0, 0.5, -1, '1', null, undefined]);
      break;
    default:
      delete value[pickFrom(rng, ['id', 'nodes', 'edges', 'meta', 'name'])];
  }
  return JSON.stringify(value);
}

const ODD_VALUES: unknown[] = [
  null, undefined, NaN, Infinity, -1e9, 1e9, 0, 2.5, '', 'x', true, [], {}, [1], new Date(0), 'mindmap', 'left',
];

/** An in-memory value derived from a valid document, valid or not, with odd values a file cannot hold. */
export function anyMutation(doc: unknown, rng: Rng): unknown {
  const value = structuredClone(doc) as Record<string, unknown>;
  const spots = places(value);
  for (let n = 1 + Math.floor(rng() * 3); n > 0 && spots.length > 0; n--) {
    const { holder, key } = pickFrom(rng, spots);
    const r = rng();
    if (r < 0.15) delete holder[key];
    else if (r < 0.25) Object.defineProperty(holder, '__proto__', { value: holder[key], enumerable: true, configurable: true, writable: true });
    else if (r < 0.35) holder[key] = otherType(holder[key]);
    else holder[key] = pickFrom(rng, ODD_VALUES);
  }
  return value;
}
