import type { Node } from '@vantrel/document';
import { ICON_BY_KEY, genericKind } from '../catalog';

export const STATEFUL_KINDS: ReadonlySet<string> = new Set([
  'database',
  'nosql',
  'keyvalue',
  'storage',
  'warehouse',
  'ledger',
  'filesystem',
]);
export const SINGLE_INSTANCE_KINDS: ReadonlySet<string> = new Set([
  'k8s',
  'server',
  'container',
  'worker',
  'lb',
  'gateway',
  'cache',
  'search',
]);
export const OBSERVABILITY_KINDS: ReadonlySet<string> = new Set(['metrics', 'logging', 'tracing', 'dashboard', 'alerting']);
export const QUEUE_KINDS: ReadonlySet<string> = new Set(['queue', 'bus']);

/** The kind a node is judged as: its cloud-pack icon's built-in kind, else its type. */
export function kindOf(node: Node): string {
  return genericKind(node.type);
}

/** A client is a node whose own type (not its kind) is in the catalogue's "Clients" category. */
export function isClient(node: Node): boolean {
  return ICON_BY_KEY[node.type]?.category === 'Clients';
}

/** The `value` of a node's contract field, or undefined when it has none. */
export function contractValue(node: Node, key: string): number | undefined {
  const contract = node.contract;
  return contract && Object.hasOwn(contract, key) ? contract[key].value : undefined;
}
