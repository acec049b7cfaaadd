import { FlowSchema, type Document, type Flow } from '@vantrel/document';
import { aiChat } from './aiChat';
import { extractJson } from './extractJson';
import { architectureBrief } from './architectureBrief';
import { isNodeId, labelIndex } from './resolveAnchors';
import { FLOW_DRAFT_PROMPT } from './advisorPrompts';

const isObject = (v: unknown): v is Record<string, unknown> => v !== null && typeof v === 'object' && !Array.isArray(v);

/**
 * Flows drafted by the model, ready to add: steps that name a component by label get its id, steps that
 * name nothing are dropped with a warning, and entries that still fail the flow schema are dropped.
 */
export async function draftFlows(doc: Document): Promise<{ flows: Flow[]; warnings: string[] }> {
  const reply = await aiChat({ task: 'draft', system: FLOW_DRAFT_PROMPT, messages: [{ role: 'user', content: architectureBrief(doc) }] });
  const json = extractJson(reply);
  const entries = isObject(json) && Object.hasOwn(json, 'flows') ? json.flows : undefined;
  if (!Array.isArray(entries) || entries.length === 0) throw new Error('model reply had no flows');

  const byLabel = labelIndex(doc);
  const flows: Flow[] = [];
  const warnings: string[] = [];
  for (const entry of entries) {
    let candidate: unknown = entry;
    if (isObject(entry) && Array.isArray(entry.steps)) {
      const steps: unknown[] = [];
      for (const step of entry.steps) {
        const node = isObject(step) ? step.node : undefined;
        if (typeof node !== 'string') continue;
        const id = isNodeId(doc, node) ? node : byLabel.get(node.toLowerCase());
        if (id === undefined) warnings.push(`dropped a step referencing unknown component "${node}"`);
        else steps.push({ ...(step as object), node: id });
      }
      candidate = { ...entry, steps };
    }
    const parsed = FlowSchema.safeParse(candidate);
    if (parsed.success) {
      flows.push({ ...parsed.data, name: `${parsed.data.name} (AI draft)` });
    } else {
      const name = isObject(entry) ? entry.name : undefined;
      warnings.push(typeof name === 'string' ? `dropped an invalid draft flow "${name}"` : 'dropped an invalid draft flow');
    }
  }
  if (flows.length === 0) throw new Error('no valid flows survived validation — try again');
  return { flows, warnings };
}
