import { ICON_BY_KEY, searchIcons } from '../../catalog';

/** The catalogue key for a model's icon hint: the hint itself when it is a key, else the best search hit of the hint, then of the label, else "server". */
export function resolveIconType(hint: string, label: string): string {
  if (Object.hasOwn(ICON_BY_KEY, hint)) return hint;
  return searchIcons(hint)[0]?.key ?? searchIcons(label)[0]?.key ?? 'server';
}
