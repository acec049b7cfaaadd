import { z } from 'zod';

// Each enumeration is a schema; `.options` lists its values in the order the editor offers them.

export const Provenance = z.enum(['preset', 'assumed', 'measured', 'config']);
export type Provenance = z.infer<typeof Provenance>;

export const Side = z.enum(['top', 'right', 'bottom', 'left']);
export type Side = z.infer<typeof Side>;

export const ObjColor = z.enum(['blue', 'green', 'amber', 'red', 'purple', 'gray']);
export type ObjColor = z.infer<typeof ObjColor>;

export const EffectKind = z.enum([
  'write',
  'delete',
  'publish',
  'consume',
  'charge',
  'refund',
  'reserve',
  'release',
  'notify',
  'call',
]);
export type EffectKind = z.infer<typeof EffectKind>;
