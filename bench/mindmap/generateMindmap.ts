import type { MindNode } from '@vantrel/document';

/** A map of `n` topics, four children per topic, numbered breadth first: depth grows with size. */
export function generateMindmap(n: number): Record<string, MindNode> {
  const mind: Record<string, MindNode> = { t0: { text: 'Central topic', parent: null, order: 0 } };
  for (let i = 1; i < n; i++) mind[`t${i}`] = { text: `Topic ${i}`, parent: `t${Math.floor((i - 1) / 4)}`, order: (i - 1) % 4 };
  return mind;
}
