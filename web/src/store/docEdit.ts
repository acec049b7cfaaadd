import type { ZodTypeAny } from 'zod';
import type { Box, Decision, Document, Edge, Flow, MindNode, Node, Text } from '@vantrel/document';
import { type DocGet, type DocSet, touchDoc, updateRecord, withMap } from './docHistory';
import type { CoreSlice } from './docTypes';

// The writing side shared by the editing slices: change one record, refuse a value that breaks a
// document limit, and install the result with or without a restamp.

type RecordMaps = { nodes: Node; edges: Edge; texts: Text; boxes: Box; decisions: Decision; flows: Flow; mind: MindNode };
export type RecordMapKey = keyof RecordMaps;

/** The document with one record replaced by `change(record)`; the same document when the record is missing or kept. */
export function withRecord<K extends RecordMapKey>(
  doc: Document, key: K, id: string, change: (record: RecordMaps[K]) => RecordMaps[K],
): Document {
  const map = doc[key] as Record<string, RecordMaps[K]> | undefined;
  if (!map) return doc;
  return withMap(doc, key, updateRecord(map, id, change) as NonNullable<Document[K]>);
}

export const allFinite = (...values: number[]): boolean => values.every(Number.isFinite);

/** Whether every number anywhere in the value is finite; JSON has no ±Infinity or NaN. */
function numbersFinite(value: unknown): boolean {
  if (typeof value === 'number') return Number.isFinite(value);
  if (value === null || typeof value !== 'object') return true;
  for (const key of Object.keys(value)) if (!numbersFinite((value as Record<string, unknown>)[key])) return false;
  return true;
}

/**
 * Whether a value may be stored: it fits the schema and holds only finite numbers. The schemas let
 * ±Infinity through, but a document holding one can no longer be written to a file.
 */
export function storable(schema: ZodTypeAny, value: unknown): boolean {
  return numbersFinite(value) && schema.safeParse(value).success;
}

/**
 * `next` when it may be stored, else `prev`. The library hides a stored document that fails its
 * schema, so one out-of-range value would lose the whole document at the next start.
 */
export function keepValid<T>(schema: ZodTypeAny, next: T, prev: T): T {
  return next === prev || storable(schema, next) ? next : prev;
}

export interface WriteOptions {
  /** Moves and resizes leave `meta.modifiedAt` alone. */
  stamp?: boolean;
  /** Install even when nothing changed (actions that restamp whatever their ids name). */
  always?: boolean;
  /** Further state to set with the document, such as the selection. */
  state?: Partial<CoreSlice>;
}

/** Installs a changed document in the store; returns whether it did. */
export function docWriter(set: DocSet, get: DocGet) {
  return (next: Document, { stamp = true, always = false, state }: WriteOptions = {}): boolean => {
    if (next === get().doc && !always) return false;
    set({ ...state, doc: stamp ? touchDoc(next) : next });
    return true;
  };
}
