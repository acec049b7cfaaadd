import { ICON_BY_KEY, searchIcons } from '../../catalog';

const bestHit = (query: string): string | undefined => searchIcons(query)[0]?.key;

/**
 * The catalogue key for a model's icon hint: the hint itself when it is a key, else the best search hit of
 * the hint, then of the label, else "server".
 */
export function resolveIconType(hint: string, label: string): string {
  if (Object.hasOwn(ICON_BY_KEY, hint)) return hint;
  return bestHit(hint) ?? bestHit(label) ?? 'server';
}

/**
 * `resolveIconType` for the many nodes of one design: a model repeats its hints ("database", "worker"), and
 * each search walks the whole catalogue. The answers hold only while the catalogue stays as it is, so take
 * a fresh resolver for every design.
 */
export function iconResolver(): (hint: string, label: string) => string {
  const searched = new Map<string, string | undefined>();
  const hit = (query: string) => {
    if (!searched.has(query)) searched.set(query, bestHit(query));
    return searched.get(query);
  };
  return (hint, label) => (Object.hasOwn(ICON_BY_KEY, hint) ? hint : (hit(hint) ?? hit(label) ?? 'server'));
}
