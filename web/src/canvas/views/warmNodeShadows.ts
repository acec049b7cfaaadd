import { mapValues, type Document } from '@vantrel/document';
import { nodeHeight, nodeWidth } from '../geometry';
import { warmShadows } from './nodeShadow';

/** Loads the shadow pictures of the document's node sizes ahead of its first drawing. */
export function warmNodeShadows(doc: Document): void {
  const sizes = new Map<string, { w: number; h: number }>();
  for (const n of mapValues(doc.nodes)) {
    const w = nodeWidth(n);
    const h = nodeHeight(n);
    sizes.set(`${w}x${h}`, { w, h });
  }
  warmShadows(sizes.values());
}
