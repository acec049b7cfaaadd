import { mapEntries, mapValues, type Document } from '@vantrel/document';

const given = (text: string | undefined): text is string => text !== undefined && text !== '';

/**
 * The architecture as the model is told it: names, kinds, connections and the designer's stated purposes,
 * nothing shortened. Positions, canvas notes, decisions and contracts stay out.
 */
export function architectureBrief(doc: Document): string {
  const brief: Record<string, unknown> = { diagram: doc.name };
  if (given(doc.purpose)) brief.intent = doc.purpose;
  brief.nodes = mapEntries(doc.nodes).map(([id, n]) => ({
    id,
    label: n.label,
    type: n.type,
    ...(given(n.notes) && { purpose: n.notes }),
  }));
  brief.edges = mapValues(doc.edges).map((e) => ({
    from: e.from,
    to: e.to,
    ...(given(e.label) && { label: e.label }),
    ...(given(e.notes) && { purpose: e.notes }),
  }));
  const zones = mapValues(doc.boxes ?? {})
    .filter((b) => given(b.label) || given(b.notes))
    .map((b) => ({ ...(given(b.label) && { label: b.label }), ...(given(b.notes) && { purpose: b.notes }) }));
  if (zones.length > 0) brief.zones = zones;
  const flows = mapValues(doc.flows ?? {});
  if (flows.length > 0) {
    brief.flows = flows.map((f) => ({
      name: f.name,
      steps: f.steps.map((s) => ({
        node: s.node,
        effects: s.effects.map((fx) => `${fx.kind}:${fx.target}`),
        ...(s.delivery !== undefined && { delivery: s.delivery }),
      })),
      ...(f.guarantees && {
        guarantees: Object.entries(f.guarantees)
          .filter(([, v]) => v !== undefined)
          .map(([k]) => k),
      }),
    }));
  }
  if (doc.budgets) brief.budgets = doc.budgets;
  return JSON.stringify(brief, null, 1);
}
