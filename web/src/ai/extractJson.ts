// Models wrap their JSON in prose and code fences, or show an example object before the real one. The
// scan counts braces without recognising strings: a "}" inside a string closes a span early, and such a
// reply fails unless the whole first-to-last span parses.
export const NO_JSON = 'model reply contained no JSON object';

function tryParse(text: string): { value: unknown } | null {
  try {
    return { value: JSON.parse(text) };
  } catch {
    return null;
  }
}

/** The JSON object in a reply: the whole outer span when it parses, else the last balanced span that does. */
export function extractJson(reply: string): unknown {
  const text = reply.replace(/```(?:json)?/gi, '');
  const first = text.indexOf('{');
  const last = text.lastIndexOf('}');
  if (first < 0 || last <= first) throw new Error(NO_JSON);
  const whole = tryParse(text.slice(first, last + 1));
  if (whole) return whole.value;

  let found: { value: unknown } | null = null;
  let start = first;
  while (start >= 0 && start < last) {
    let depth = 0;
    let end = -1;
    for (let i = start; i <= last; i++) {
      const c = text[i];
      if (c === '{') depth++;
      else if (c === '}' && --depth === 0) {
        end = i;
        break;
      }
    }
    const parsed = end < 0 ? null : tryParse(text.slice(start, end + 1));
    if (parsed) found = parsed;
    // A span that parsed is taken whole; otherwise an object nested in it may still parse.
    start = text.indexOf('{', parsed ? end + 1 : start + 1);
  }
  if (!found) throw new Error(NO_JSON);
  return found.value;
}
