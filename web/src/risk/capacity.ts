import type { Document } from '@vantrel/document';
import { contractValue, kindOf } from './nodeKinds';

/** Concurrent requests per replica by kind; kinds not listed take 8. */
export const DEFAULT_CONCURRENCY: Readonly<Record<string, number>> = {
  k8s: 12,
  server: 16,
  container: 16,
  lambda: 40,
  worker: 6,
  database: 5,
  nosql: 20,
  keyvalue: 100,
  cache: 150,
  storage: 60,
  search: 20,
  lb: 300,
  gateway: 150,
  proxy: 300,
  dns: 500,
  cdn: 400,
  firewall: 300,
  queue: 64,
  bus: 64,
  auth: 60,
  payment: 30,
  external: 50,
};

/** Service time in milliseconds by kind; kinds not listed take 20. */
export const DEFAULT_SERVICE_MS: Readonly<Record<string, number>> = {
  k8s: 40,
  server: 40,
  container: 35,
  lambda: 60,
  worker: 50,
  database: 25,
  nosql: 15,
  keyvalue: 3,
  cache: 3,
  storage: 30,
  search: 35,
  lb: 3,
  gateway: 8,
  proxy: 3,
  dns: 2,
  cdn: 5,
  firewall: 4,
  queue: 2,
  bus: 2,
  auth: 15,
  payment: 120,
  external: 150,
};

const FALLBACK_CONCURRENCY = 8;
const FALLBACK_SERVICE_MS = 20;

const byKind = (table: Readonly<Record<string, number>>, kind: string, fallback: number) =>
  Object.hasOwn(table, kind) ? table[kind] : fallback;

/**
 * Requests per second a node can serve: concurrency × replicas ÷ service time. Only absent
 * contract values fall back; a stored 0 is used, and a service time of 0 means unbounded.
 */
export function capacityRps(doc: Pick<Document, 'nodes'>, nodeId: string): number {
  const node = doc.nodes[nodeId];
  const kind = kindOf(node);
  const c = contractValue(node, 'concurrencyPerReplica') ?? byKind(DEFAULT_CONCURRENCY, kind, FALLBACK_CONCURRENCY);
  const r = contractValue(node, 'replicas') ?? 1;
  const s = contractValue(node, 'serviceTimeMs') ?? byKind(DEFAULT_SERVICE_MS, kind, FALLBACK_SERVICE_MS);
  return s === 0 ? Infinity : (c * r) / (s / 1000);
}
