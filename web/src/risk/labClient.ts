// The lab agent client: the only writer of `useUi.lab`. Every failure turns into the panel's
// not-connected view; stop and chaos requests fail silently.
import { ensurePacksFor } from '../catalog';
import { useDoc } from '../store/useDoc';
import { INITIAL_LAB, useUi, type LabState } from '../store/useUi';
import { labFetch } from './labApi';
import { applyStatsReply, LabStatsReplySchema, NO_POLL_MEMORY, type PollMemory } from './labPoll';
import { labRunDocument } from './labRunDocument';

export const POLL_MS = 1000;

export type LabAction = 'kill' | 'restore' | 'degrade' | 'undegrade';

let pollTimer: ReturnType<typeof setInterval> | null = null;
let memory: PollMemory = NO_POLL_MEMORY;
// Bumped whenever polling stops, which opening the lab, starting a run and every restart of
// polling do first: a reply of an older generation is dropped, so a slow success cannot mark the
// lab live again on stale data, and a close during the health check or the run request starts
// nothing.
let generation = 0;

const setLab = (patch: Partial<LabState>) => useUi.getState().setLab(patch);

/** True when the agent answers "/health". */
export async function labHealthy(): Promise<boolean> {
  try {
    await labFetch('/health');
    return true;
  } catch {
    return false;
  }
}

/** Shows the panel, checks that the agent is there and, when it is, starts a run. */
export async function openLab(): Promise<void> {
  stopLabPolling();
  const gen = generation;
  setLab({ open: true });
  const healthy = await labHealthy();
  if (gen !== generation) return;
  setLab({ connected: healthy });
  if (healthy) await startLabRun();
}

/** Hands the agent the run copy of the open document; the history of earlier runs is kept. */
export async function startLabRun(): Promise<void> {
  stopLabPolling();
  const gen = generation;
  try {
    const doc = useDoc.getState().doc;
    // A pack type maps to its generic kind only once its pack is registered.
    await ensurePacksFor(doc).catch(() => undefined);
    const body = JSON.stringify({ doc: labRunDocument(doc), durationSec: 0 });
    if (gen !== generation) return;
    await labFetch('/run', { method: 'POST', body });
  } catch {
    if (gen === generation) setLab({ connected: false, running: false });
    return;
  }
  if (gen !== generation) return;
  setLab({ connected: true, running: true, stats: new Map() });
  startLabPolling();
}

/** Stops the agent's run; polling goes on, so the statistics keep coming while the panel is open. */
export async function stopLabRun(): Promise<void> {
  const gen = generation;
  try {
    await labFetch('/stop', { method: 'POST', body: '{}' });
  } catch {
    // A stop that does not arrive shows in the next statistics.
  }
  if (gen === generation) setLab({ running: false });
}

/** A chaos action on one node's process; its effect shows in the next statistics. */
export async function labControl(nodeId: string, action: LabAction, factor?: number): Promise<void> {
  const body = factor === undefined ? { nodeId, action } : { nodeId, action, factor };
  try {
    await labFetch('/ctl', { method: 'POST', body: JSON.stringify(body) });
  } catch {
    // Fails silently by design: the panel shows the agent's state, not the request's.
  }
}

/** Hides the panel and ends polling; the agent's run goes on and the last statistics stay. */
export function closeLab(): void {
  stopLabPolling();
  setLab({ open: false });
}

/** Forgets everything the lab holds (its statistics and the history of runs) and closes the panel. */
export function resetLab(): void {
  stopLabPolling();
  setLab(INITIAL_LAB);
}

export function startLabPolling(): void {
  stopLabPolling();
  const gen = generation;
  pollTimer = setInterval(() => void poll(gen), POLL_MS);
}

export function stopLabPolling(): void {
  if (pollTimer !== null) clearInterval(pollTimer);
  pollTimer = null;
  memory = NO_POLL_MEMORY;
  generation++;
}

async function poll(gen: number): Promise<void> {
  let reply;
  try {
    reply = LabStatsReplySchema.parse(await labFetch('/stats'));
  } catch {
    if (gen !== generation) return;
    setLab({ connected: false, running: false, rates: new Map() });
    stopLabPolling();
    return;
  }
  if (gen !== generation) return;
  const next = applyStatsReply(useUi.getState().lab, reply, memory, Date.now());
  memory = next.memory;
  setLab(next.patch);
}
