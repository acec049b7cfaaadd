export { Provenance, Side, ObjColor, EffectKind } from './enums';
export {
  CURRENT_DOC_VERSION,
  ContractField,
  NodeSchema,
  EdgeSchema,
  TextSchema,
  BoxSchema,
  EffectSchema,
  FlowStepSchema,
  GuaranteesSchema,
  FlowSchema,
  DecisionSchema,
  BudgetsSchema,
  MindNodeSchema,
  DocumentSchema,
} from './schemas';
export type {
  Point,
  NodeLinks,
  Node,
  Edge,
  Text,
  Box,
  Effect,
  FlowStep,
  Guarantees,
  Flow,
  Decision,
  Budgets,
  MindNode,
  DocMeta,
  Document,
} from './schemas';
export { newDocId, newElementId } from './ids';
export { elementIdsFor } from './unusedIds';
export { sampleCheckout } from './sample';
export { migrate } from './migrate';
export { madeByNewerVersion, parseDocument, stringifyDocument, validDocument } from './documentText';
export { compileValidator } from './fastValidator';
export { diffDocuments } from './diff';
export type { DocumentDiff, RecordDiff } from './diff';
export { outEdges, inEdges, sources, sinks, reachableFrom } from './graph';
export { changedIds, isRecordMap, mapEntries, mapKeys, mapSize, mapValues, ownRecord, plainMap, putRecords, recordReader, withoutRecords } from './recordMap';
export { plainDocument } from './plainDocument';
