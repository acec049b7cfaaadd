import {
  ContractField, DecisionSchema, FlowSchema, FlowStepSchema, mapValues, elementIdsFor,
  type Decision, type Document, type Flow, type FlowStep, type Node,
} from '@vantrel/document';
import { track } from '../shared/usage';
import { docWriter, keepValid, storable, withRecord } from './docEdit';
import {
  applyPatch, type DocSliceCreator, editedIds, madeFrom, nowIso, putRecord, recordOf, removeRecords, withMap,
} from './docHistory';

export interface DecisionInput {
  text: string;
  author?: string;
  link?: string;
}

/** Actions on what the design says: its name and purpose, component content, decisions and flows. */
export interface ContentActions {
  renameDoc(name: string): void;
  setPurpose(text: string): void;
  setNotes(nodeId: string, text: string): void;
  setRuntime(nodeId: string, text: string): void;
  setContractField(nodeId: string, key: string, value: number): void;
  setContractMeasured(nodeId: string, key: string, value: number, source: string): void;
  clearContractField(nodeId: string, key: string): void;
  addDecision(kind: Decision['kind'], target: string, input: DecisionInput): void;
  removeDecision(id: string): void;
  addFlow(flow: Flow): string;
  patchFlow(id: string, patch: Partial<Flow>): void;
  addFlowStep(flowId: string, nodeId: string): void;
  removeFlowStep(flowId: string, index: number): void;
  removeFlow(id: string): void;
  patchFlowStep(flowId: string, index: number, patch: Partial<FlowStep>): void;
}

/** How many of the node's contract values are assumptions. */
export function assumedCount(node: Node): number {
  return Object.values(node.contract ?? {}).filter((f) => f.prov === 'assumed').length;
}

// Counts by nodes map: the top bar and the sheet ask after every edit (each frame of a drag), and a map
// the store's edits made from a counted one is counted through the ids they touched.
const assumedCounts = new WeakMap<object, number>();

/** How many contract values of the diagram are assumptions. */
export function docAssumedCount(doc: Pick<Document, 'nodes'>): number {
  const known = assumedCounts.get(doc.nodes);
  if (known !== undefined) return known;
  let count: number | undefined;
  for (const from of madeFrom(doc.nodes)) {
    const base = assumedCounts.get(from);
    const ids = base === undefined ? null : editedIds(from, doc.nodes);
    if (base === undefined || ids === null) continue;
    count = base;
    for (const id of new Set(ids)) {
      const before = recordOf(from, id);
      const after = recordOf(doc.nodes, id);
      count += (after ? assumedCount(after) : 0) - (before ? assumedCount(before) : 0);
    }
    break;
  }
  count ??= mapValues(doc.nodes).reduce((sum, n) => sum + assumedCount(n), 0);
  assumedCounts.set(doc.nodes, count);
  return count;
}

const NO_RUNTIME = new Set(['', '—']);

const trimmedOrAbsent = (text: string | undefined) => {
  const t = text?.trim();
  return t ? t : undefined;
};

const hasStep = (flow: Flow, index: number) => Number.isInteger(index) && index >= 0 && index < flow.steps.length;

export const contentSlice: DocSliceCreator<ContentActions> = (set, get) => {
  const write = docWriter(set, get);
  const doc = () => get().doc;

  const changeNode = (id: string, change: (n: Node) => Node) => write(withRecord(doc(), 'nodes', id, change));
  const changeFlow = (id: string, change: (f: Flow) => Flow) =>
    write(withRecord(doc(), 'flows', id, (f) => keepValid(FlowSchema, change(f), f)));
  const setContract = (nodeId: string, key: string, field: ContractField) => {
    if (!storable(ContractField, field)) return;
    changeNode(nodeId, (n) => ({ ...n, contract: applyPatch(n.contract ?? {}, { [key]: field }) }));
  };
  const removeFrom = (key: 'decisions' | 'flows', id: string) => {
    get().snapshot();
    const d = doc();
    const map: Record<string, unknown> | undefined = d[key];
    // Restamps even for an unknown id: the step is recorded either way.
    write(map ? withMap(d, key, removeRecords(map, [id]) as NonNullable<Document[typeof key]>) : d, { always: true });
  };

  return {
    renameDoc(name) {
      if (name !== doc().name) write({ ...doc(), name });
    },

    setPurpose(text) {
      const d = doc();
      if (text === d.purpose) return;
      if (text !== '') write({ ...d, purpose: text });
      else if ('purpose' in d) write(applyPatch(d, { purpose: undefined }));
    },

    setNotes: (nodeId, text) => changeNode(nodeId, (n) => applyPatch(n, { notes: text.trim() ? text : undefined })),

    setRuntime: (nodeId, text) =>
      changeNode(nodeId, (n) => applyPatch(n, { runtime: NO_RUNTIME.has(text) ? undefined : text })),

    setContractField: (nodeId, key, value) => setContract(nodeId, key, { value, prov: 'assumed' }),

    setContractMeasured: (nodeId, key, value, source) => setContract(nodeId, key, { value, prov: 'measured', source }),

    clearContractField(nodeId, key) {
      changeNode(nodeId, (n) => {
        if (!recordOf(n.contract, key)) return n;
        const contract = applyPatch(n.contract!, { [key]: undefined });
        return applyPatch(n, { contract: Object.keys(contract).length ? contract : undefined });
      });
    },

    addDecision(kind, target, { text, author, link }) {
      const a = trimmedOrAbsent(author);
      const l = trimmedOrAbsent(link);
      const decision: Decision = {
        target, kind, text: text.trim(), ...(a && { author: a }), ...(l && { link: l }), date: nowIso().slice(0, 10),
      };
      if (!storable(DecisionSchema, decision)) return;
      get().snapshot();
      write({ ...doc(), decisions: putRecord(doc().decisions, elementIdsFor(doc())(), decision) });
    },

    removeDecision: (id) => removeFrom('decisions', id),

    addFlow(flow) {
      const id = elementIdsFor(doc())();
      if (!storable(FlowSchema, flow)) return id;
      get().snapshot();
      write({ ...doc(), flows: putRecord(doc().flows, id, flow) });
      track('flow_created');
      return id;
    },

    patchFlow: (id, patch) => changeFlow(id, (f) => applyPatch(f, patch)),

    addFlowStep(flowId, nodeId) {
      if (!recordOf(doc().nodes, nodeId)) return;
      changeFlow(flowId, (f) => ({ ...f, steps: [...f.steps, { node: nodeId, effects: [] }] }));
    },

    removeFlowStep(flowId, index) {
      changeFlow(flowId, (f) => (hasStep(f, index) ? { ...f, steps: f.steps.filter((_, i) => i !== index) } : f));
    },

    removeFlow: (id) => removeFrom('flows', id),

    patchFlowStep(flowId, index, patch) {
      changeFlow(flowId, (f) => {
        if (!hasStep(f, index)) return f;
        const step = keepValid(FlowStepSchema, applyPatch(f.steps[index], patch), f.steps[index]);
        return step === f.steps[index] ? f : { ...f, steps: f.steps.map((s, i) => (i === index ? step : s)) };
      });
    },
  };
};
