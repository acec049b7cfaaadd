import { z } from 'zod';

// Reply schemas of the copilot's requests. zod objects drop undeclared keys; optional keys may be absent
// but never null.

const text = z.string();
const filled = z.string().min(1);
const patternList = z.array(text).max(8);

export const ApproachSchema = z.object({
  id: text,
  title: filled,
  summary: filled,
  tradeoffs: z.array(text).max(5).optional(),
});
export type Approach = z.infer<typeof ApproachSchema>;

export const ApproachesSchema = z.object({ approaches: z.array(ApproachSchema).min(1).max(3) });

export const IrNodeSchema = z.object({
  id: filled,
  type: filled,
  label: filled,
  group: text.optional(),
  patterns: patternList.optional(),
});
export type IrNode = z.infer<typeof IrNodeSchema>;

export const IrEdgeSchema = z.object({
  from: filled,
  to: filled,
  label: text.optional(),
  kind: z.enum(['sync', 'async']).optional(),
  patterns: patternList.optional(),
});
export type IrEdge = z.infer<typeof IrEdgeSchema>;

export const IrDesignSchema = z.object({
  title: filled,
  groups: z.array(z.object({ id: text, label: text })).max(8).optional(),
  nodes: z.array(IrNodeSchema).min(1).max(40),
  edges: z.array(IrEdgeSchema).max(80),
});
export type DesignIr = z.infer<typeof IrDesignSchema>;

export const ReviewVerdictSchema = z.object({
  verdict: z.enum(['ok', 'revise']),
  findings: z.array(text).max(6).optional(),
});

const kind = z.enum(['sync', 'async']).optional();
const anyPatterns = z.array(text).optional();

export const EditOpSchema = z.discriminatedUnion('op', [
  z.object({ op: z.literal('add_node'), id: text, type: text, label: text, patterns: anyPatterns }),
  z.object({ op: z.literal('update_node'), id: text, label: text.optional(), type: text.optional(), patterns: anyPatterns }),
  z.object({ op: z.literal('remove_node'), id: text }),
  z.object({ op: z.literal('add_edge'), from: text, to: text, label: text.optional(), kind, patterns: anyPatterns }),
  z.object({ op: z.literal('update_edge'), from: text, to: text, label: text.optional(), kind, patterns: anyPatterns }),
  z.object({ op: z.literal('remove_edge'), from: text, to: text }),
  z.object({ op: z.literal('set_purpose'), text }),
]);
export type EditOp = z.infer<typeof EditOpSchema>;

export const OpsSchema = z.object({ ops: z.array(EditOpSchema).max(60), note: text.optional() });
export type OpsReply = z.infer<typeof OpsSchema>;
