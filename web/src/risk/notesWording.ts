// What a component's notes say about it, by plain lower-case substring tests: "recharge"
// mentions charging just as "charge" does.

const lower = (notes: string | undefined) => (notes ?? '').toLowerCase();

export function mentionsCharging(notes: string | undefined): boolean {
  return /charge|payment|billing/.test(lower(notes));
}

/** Idempotency, dedup, an outbox, or "exactly" and "once" joined by any one character but a line break. */
export function mentionsSafeguard(notes: string | undefined): boolean {
  return /idempot|dedup|outbox|exactly.once/.test(lower(notes));
}

export function mentionsWriteAndPublish(notes: string | undefined): boolean {
  const text = lower(notes);
  return text.includes('write') && /publish|enqueue|emit/.test(text);
}

export function mentionsOutbox(notes: string | undefined): boolean {
  return lower(notes).includes('outbox');
}
