import { z } from 'zod';
import { EffectKind, ObjColor, Provenance, Side } from './enums';

/** The only `docVersion` that `DocumentSchema` accepts; older files go through `migrate` first. */
export const CURRENT_DOC_VERSION = 1;

// Object schemas strip keys they do not list, and every parse builds fresh objects and arrays,
// so a validated document never shares anything with its input.

const nonEmpty = z.string().min(1);
const solidOrDashed = z.enum(['solid', 'dashed']);
const weight = z.enum(['normal', 'bold']);

/** A map of records keyed by element id; the id is the key, never repeated inside the record. */
const mapOf = <T extends z.ZodTypeAny>(record: T) => z.record(z.string(), record);

export const PointSchema = z.object({ x: z.number(), y: z.number() });
export type Point = z.infer<typeof PointSchema>;

export const ContractField = z.object({
  value: z.number().finite(),
  prov: Provenance,
  source: z.string().optional(),
});
export type ContractField = z.infer<typeof ContractField>;

export const NodeLinksSchema = z.object({
  repo: z.string().optional(),
  dashboard: z.string().optional(),
  runbook: z.string().optional(),
  docs: z.string().optional(),
});
export type NodeLinks = z.infer<typeof NodeLinksSchema>;

export const NodeSchema = z.object({
  type: nonEmpty,
  x: z.number(),
  y: z.number(),
  w: z.number().min(40).optional(),
  h: z.number().min(32).optional(),
  label: z.string(),
  contract: mapOf(ContractField).optional(),
  notes: z.string().optional(),
  instType: z.string().optional(),
  runtime: z.string().optional(),
  color: ObjColor.optional(),
  style: solidOrDashed.optional(),
  opacity: z.number().min(0.2).max(1).optional(),
  owner: z.string().optional(),
  links: NodeLinksSchema.optional(),
  patterns: z.array(z.string()).max(8).optional(),
});
export type Node = z.infer<typeof NodeSchema>;

export const EdgeSchema = z.object({
  from: nonEmpty,
  to: nonEmpty,
  fromSide: Side,
  toSide: Side,
  fromPos: z.number().min(0).max(1).optional(),
  toPos: z.number().min(0).max(1).optional(),
  label: z.string().optional(),
  labelOffset: PointSchema.optional(),
  labelWeight: weight.optional(),
  style: solidOrDashed.optional(),
  animated: z.boolean().optional(),
  flowSpeed: z.enum(['slow', 'mid', 'fast']).optional(),
  dir: z.enum(['both', 'none']).optional(),
  color: ObjColor.optional(),
  curve: z.enum(['orthogonal', 'curved', 'straight']).optional(),
  via: PointSchema.optional(),
  points: z.array(PointSchema).max(12).optional(),
  notes: z.string().optional(),
  patterns: z.array(z.string()).max(8).optional(),
});
export type Edge = z.infer<typeof EdgeSchema>;

export const TextSchema = z.object({
  x: z.number(),
  y: z.number(),
  text: z.string(),
  size: z.number().positive().optional(),
  color: ObjColor.optional(),
  weight: weight.optional(),
  font: z.enum(['sans', 'mono']).optional(),
  notes: z.string().optional(),
});
export type Text = z.infer<typeof TextSchema>;

export const BoxSchema = z.object({
  x: z.number(),
  y: z.number(),
  w: z.number().positive(),
  h: z.number().positive(),
  label: z.string().optional(),
  labelWeight: weight.optional(),
  color: ObjColor.optional(),
  opacity: z.number().min(0).max(0.5).optional(),
  style: solidOrDashed.optional(),
  collapsed: z.boolean().optional(),
  members: z.array(z.string()).optional(),
  notes: z.string().optional(),
});
export type Box = z.infer<typeof BoxSchema>;

export const EffectSchema = z.object({ kind: EffectKind, target: nonEmpty });
export type Effect = z.infer<typeof EffectSchema>;

export const FlowStepSchema = z.object({
  node: nonEmpty,
  effects: z.array(EffectSchema),
  delivery: z.enum(['sync', 'atLeastOnce']).optional(),
  ack: z.enum(['before', 'after']).optional(),
  idempotent: z.boolean().optional(),
  retries: z.number().int().min(0).max(5).optional(),
  compensation: z.array(EffectSchema).optional(),
});
export type FlowStep = z.infer<typeof FlowStepSchema>;

export const GuaranteesSchema = z.object({
  noDoubleCharge: z.boolean().optional(),
  exactlyOnce: z.boolean().optional(),
  allOrCompensated: z.boolean().optional(),
  eventualDelivery: z.object({ expect: EffectSchema, withinMs: z.number().positive() }).optional(),
});
export type Guarantees = z.infer<typeof GuaranteesSchema>;

export const FlowSchema = z.object({
  name: nonEmpty,
  steps: z.array(FlowStepSchema),
  saga: z.boolean().optional(),
  guarantees: GuaranteesSchema.optional(),
});
export type Flow = z.infer<typeof FlowSchema>;

export const DecisionSchema = z.object({
  target: nonEmpty,
  kind: z.enum(['node', 'edge', 'box']),
  text: nonEmpty,
  author: z.string().optional(),
  link: z.string().optional(),
  date: z.string(),
});
export type Decision = z.infer<typeof DecisionSchema>;

export const BudgetsSchema = z.object({
  sloP95Ms: z.number().positive().optional(),
  availabilityPct: z.number().min(0).max(100).optional(),
});
export type Budgets = z.infer<typeof BudgetsSchema>;

export const MindNodeSchema = z.object({
  text: z.string(),
  parent: z.string().nullable(),
  order: z.number(),
  color: ObjColor.optional(),
  side: z.enum(['left', 'right']).optional(),
  x: z.number().optional(),
  y: z.number().optional(),
  state: z.enum(['chosen', 'rejected']).optional(),
  collapsed: z.boolean().optional(),
  notes: z.string().optional(),
});
export type MindNode = z.infer<typeof MindNodeSchema>;

export const DocMetaSchema = z.object({ createdAt: z.string(), modifiedAt: z.string() });
export type DocMeta = z.infer<typeof DocMetaSchema>;

export const DocumentSchema = z.object({
  docVersion: z.literal(CURRENT_DOC_VERSION),
  id: nonEmpty,
  name: z.string(),
  kind: z.enum(['architecture', 'mindmap']).optional(),
  mind: mapOf(MindNodeSchema).optional(),
  purpose: z.string().optional(),
  nodes: mapOf(NodeSchema),
  edges: mapOf(EdgeSchema),
  texts: mapOf(TextSchema).optional(),
  boxes: mapOf(BoxSchema).optional(),
  decisions: mapOf(DecisionSchema).optional(),
  flows: mapOf(FlowSchema).optional(),
  budgets: BudgetsSchema.optional(),
  scenarioRef: z.string().optional(),
  meta: DocMetaSchema,
});
export type Document = z.infer<typeof DocumentSchema>;
