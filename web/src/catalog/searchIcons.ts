import type { Icon } from './icon';
import { ICONS } from './registry';

/** Score of one icon against a trimmed, lower-case query; 0 means no match. */
export function iconScore(icon: Icon, q: string): number {
  const k = icon.key.toLowerCase();
  const l = icon.label.toLowerCase();
  let score = 0;
  if (k === q || l === q) score = 100;
  else if (k.startsWith(q) || l.startsWith(q)) score = 80;
  else if (k.includes(q) || l.includes(q)) score = 60;
  if (score < 90) {
    for (const syn of icon.syn) {
      const s = syn.toLowerCase();
      if (s === q) score = Math.max(score, 90);
      else if (s.startsWith(q)) score = Math.max(score, 70);
      else if (s.includes(q)) score = Math.max(score, 50);
    }
  }
  if (score === 0 && icon.category.toLowerCase().includes(q)) score = 20;
  return score;
}

/** Ranks `icons` against a free-text query; a blank query gives back `icons` itself. */
export function rankIcons(icons: Icon[], query: string): Icon[] {
  const q = query.trim().toLowerCase();
  if (q === '') return icons;
  const hits: Array<{ icon: Icon; score: number }> = [];
  for (const icon of icons) {
    const score = iconScore(icon, q);
    if (score > 0) hits.push({ icon, score });
  }
  // Array.prototype.sort is stable, so equal scores keep catalogue order.
  hits.sort((a, b) => b.score - a.score);
  return hits.map((h) => h.icon);
}

/** The catalogue (built-in and registered pack icons) ranked against a query, best first. */
export function searchIcons(query: string): Icon[] {
  return rankIcons(ICONS, query);
}
