// Test fixtures: replies of the scripted chat server for the copilot's prompts, keyed by their opening words.
import type { DesignIr } from './copilotSchemas';

export const APPROACHES_OPENING = 'You are a pragmatic principal software architect';
export const DESIGN_OPENING = 'You are a principal software architect drawing';
export const REVIEW_OPENING = 'You are a skeptical staff engineer';
export const OPS_OPENING = 'You co-design an architecture diagram';

export const reply = (value: unknown) => ({ content: JSON.stringify(value) });

export function twoApproaches() {
  return reply({
    approaches: [
      { id: 'a', title: 'Event-driven', summary: 'Orders flow through a queue.', tradeoffs: ['+ absorbs spikes', '- eventual consistency'] },
      { id: 'b', title: 'Modular monolith', summary: 'One deployable with clear modules.', tradeoffs: ['+ simple to run'] },
    ],
  });
}

export function shopDesign(title = 'Food delivery'): DesignIr {
  return {
    title,
    groups: [{ id: 'g1', label: 'AWS' }],
    nodes: [
      { id: 'web', type: 'browser', label: 'Web app' },
      { id: 'api', type: 'k8s', label: 'Order API', group: 'g1' },
      { id: 'db', type: 'database', label: 'Orders DB', group: 'g1' },
    ],
    edges: [
      { from: 'web', to: 'api', label: 'REST', kind: 'sync', patterns: ['retry', 'timeout'] },
      { from: 'api', to: 'db' },
    ],
  };
}
