import { mapEntries, mapValues, elementIdsFor, type Document, type Edge, type Node } from '@vantrel/document';
import { askJson } from '../askJson';
import { OpsSchema, type EditOp, type OpsReply } from './copilotSchemas';
import { OPS_PROMPT } from './copilotPrompts';
import { COLUMN_PITCH, LAYOUT_ORIGIN } from './designLayout';
import { resolveIconType } from './resolveIconType';
import { NODE_H, NODE_W } from '../../geometry';

const MAX_PATTERNS = 8;
const NEW_ROW_PITCH = 160;
const NEW_COLUMN_BOTTOM = 700;

/** A text longer than `limit` becomes its first limit − 1 characters and "…". */
export function cutText(text: string, limit: number): string {
  return text.length > limit ? `${text.slice(0, limit - 1)}…` : text;
}

const present = (v: string | undefined): v is string => v !== undefined && v !== '';

/** The open diagram as the model is told it for edit operations: compact JSON with the ids it must reference. */
export function describeDiagramForOps(doc: Document): string {
  const nodes = mapEntries(doc.nodes).map(([id, n]) => {
    const fields = Object.entries(n.contract ?? {});
    return {
      id,
      type: n.type,
      label: n.label,
      ...(present(n.notes) && { purpose: cutText(n.notes, 220) }),
      ...(present(n.runtime) && { runtime: n.runtime }),
      ...(n.patterns && { patterns: n.patterns }),
      ...(fields.length > 0 && { contract: Object.fromEntries(fields.map(([k, f]) => [k, `${f.value} (${f.prov})`])) }),
    };
  });
  const edges = mapEntries(doc.edges).map(([id, e]) => ({
    id,
    from: e.from,
    to: e.to,
    ...(present(e.label) && { label: e.label }),
    ...(present(e.notes) && { purpose: cutText(e.notes, 220) }),
    ...(e.style === 'dashed' && { kind: 'async' }),
    ...(e.dir === 'both' && { bidirectional: true }),
    ...(e.patterns && { patterns: e.patterns }),
  }));
  const out: Record<string, unknown> = { name: doc.name, purpose: cutText(doc.purpose ?? '', 500), nodes, edges };
  const boxes = mapValues(doc.boxes ?? {});
  if (boxes.length > 0) {
    out.zones = boxes.map((b) => ({
      label: present(b.label) ? b.label : 'zone',
      ...(present(b.notes) && { purpose: cutText(b.notes, 220) }),
      // Membership by the default-size centre, whatever the node's own size.
      contains: mapEntries(doc.nodes)
        .filter(([, n]) => {
          const cx = n.x + NODE_W / 2;
          const cy = n.y + NODE_H / 2;
          return cx >= b.x && cx <= b.x + b.w && cy >= b.y && cy <= b.y + b.h;
        })
        .map(([id]) => id),
    }));
  }
  const notes = mapValues(doc.texts ?? {});
  if (notes.length > 0) out.annotations = notes.map((t) => cutText(t.text, 160));
  const flows = mapValues(doc.flows ?? {});
  if (flows.length > 0) out.flows = flows.map((f) => f.name);
  return JSON.stringify(out);
}

/** Asks for edit operations against the open diagram; earlier instructions give the model the thread. */
export async function proposeOps(doc: Document, instruction: string, history: readonly string[]): Promise<OpsReply> {
  let user = `Current diagram:\n${describeDiagramForOps(doc)}\n\n`;
  if (history.length > 0) user += `Recent instructions: ${history.slice(-3).join(' · ')}\n\n`;
  user += `Instruction: ${instruction}`;
  return askJson(OpsSchema, 'draft', OPS_PROMPT, user);
}

export interface AppliedOps {
  doc: Document;
  added: number;
  changed: number;
  removed: number;
  dropped: number;
}

const patternsOf = (list: string[] | undefined) => (list && list.length > 0 ? { patterns: list.slice(0, MAX_PATTERNS) } : {});

/**
 * Applies edit operations to a copy of `doc` (the input is never changed; untouched records keep their
 * identity). Operations that name nothing on the canvas are counted as dropped. Every id the model gives is
 * looked up among own keys only, so "__proto__" or "constructor" name nothing.
 */
export function applyOps(doc: Document, ops: readonly EditOp[]): AppliedOps {
  const nodes: Record<string, Node> = { ...doc.nodes };
  let edges: Record<string, Edge> = { ...doc.edges };
  const newId = elementIdsFor(doc);
  let purpose = doc.purpose;
  const counts = { added: 0, changed: 0, removed: 0, dropped: 0 };
  const created = new Map<string, string>();
  const resolve = (id: string) => created.get(id) ?? id;
  const nodeAt = (id: string) => (Object.hasOwn(nodes, id) ? nodes[id] : undefined);
  const edgeBetween = (from: string, to: string) => Object.keys(edges).find((k) => edges[k].from === from && edges[k].to === to);

  let columnX = Math.max(LAYOUT_ORIGIN.x, Math.max(-Infinity, ...mapValues(doc.nodes).map((n) => n.x)) + COLUMN_PITCH);
  let nextY = LAYOUT_ORIGIN.y;
  const nextSpot = () => {
    if (nextY > NEW_COLUMN_BOTTOM) {
      nextY = LAYOUT_ORIGIN.y;
      columnX += COLUMN_PITCH;
    }
    const spot = { x: columnX, y: nextY };
    nextY += NEW_ROW_PITCH;
    return spot;
  };

  for (const op of ops) {
    switch (op.op) {
      case 'add_node': {
        const id = newId();
        created.set(op.id, id);
        nodes[id] = { type: resolveIconType(op.type, op.label), label: op.label, ...nextSpot(), ...patternsOf(op.patterns) };
        counts.added++;
        break;
      }
      case 'update_node': {
        const id = resolve(op.id);
        const node = nodeAt(id);
        if (!node) {
          counts.dropped++;
          break;
        }
        const next: Node = { ...node };
        if (present(op.label)) next.label = op.label;
        if (present(op.type)) next.type = resolveIconType(op.type, present(op.label) ? op.label : node.label);
        if (op.patterns) next.patterns = op.patterns.slice(0, MAX_PATTERNS);
        nodes[id] = next;
        counts.changed++;
        break;
      }
      case 'remove_node': {
        const id = resolve(op.id);
        if (!nodeAt(id)) {
          counts.dropped++;
          break;
        }
        delete nodes[id];
        edges = Object.fromEntries(Object.entries(edges).filter(([, e]) => e.from !== id && e.to !== id));
        counts.removed++;
        break;
      }
      case 'add_edge': {
        const from = resolve(op.from);
        const to = resolve(op.to);
        if (!nodeAt(from) || !nodeAt(to) || from === to) {
          counts.dropped++;
          break;
        }
        edges[newId()] = {
          from,
          to,
          fromSide: 'right',
          toSide: 'left',
          ...(present(op.label) && { label: op.label }),
          ...(op.kind === 'async' && { style: 'dashed' as const }),
          ...patternsOf(op.patterns),
        };
        counts.added++;
        break;
      }
      case 'update_edge': {
        const key = edgeBetween(resolve(op.from), resolve(op.to));
        if (key === undefined) {
          counts.dropped++;
          break;
        }
        const next: Edge = { ...edges[key] };
        // An empty label clears it: absent, never stored empty.
        if (op.label !== undefined) {
          if (op.label === '') delete next.label;
          else next.label = op.label;
        }
        if (op.kind === 'async') next.style = 'dashed';
        else if (op.kind === 'sync') delete next.style;
        if (op.patterns) next.patterns = op.patterns.slice(0, MAX_PATTERNS);
        edges[key] = next;
        counts.changed++;
        break;
      }
      case 'remove_edge': {
        const key = edgeBetween(resolve(op.from), resolve(op.to));
        if (key === undefined) {
          counts.dropped++;
          break;
        }
        delete edges[key];
        counts.removed++;
        break;
      }
      case 'set_purpose':
        purpose = op.text === '' ? undefined : op.text;
        counts.changed++;
        break;
    }
  }

  const next: Document = { ...doc, nodes, edges };
  if (purpose === undefined) delete next.purpose;
  else next.purpose = purpose;
  return { doc: next, ...counts };
}
