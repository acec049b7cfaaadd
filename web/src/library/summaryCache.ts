// The document listing kept between reads. Reading every record clones every whole document (a library of
// 2,000 takes ~180 ms), so a listing is read in full once and then only the records written since are read
// again. Writes in this page mark their ids; writes in another tab of the same origin arrive over a
// broadcast channel and do the same.

/** What a full or partial read answers for one key: a summary, or null when the record is gone or invalid. */
export type SummaryOf<T> = (key: string, record: unknown) => T | null;

const CHANNEL = 'pellorn-library';

export class SummaryCache<T> {
  private known: Map<string, T> | null = null;
  private readonly dirty = new Set<string>();
  /** Moves on each `forget`, so a full read that was overtaken by one keeps nothing. */
  private generation = 0;
  private queue: Promise<unknown> = Promise.resolve();
  private readonly channel: BroadcastChannel | null;

  constructor() {
    this.channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
    this.channel?.addEventListener('message', (e: MessageEvent<unknown>) => {
      if (typeof e.data === 'string') this.dirty.add(e.data);
      else this.drop();
    });
  }

  /**
   * A write of the record under `id` has its transaction: a read from here on re-reads the record in a
   * transaction of its own, which the database orders after the write.
   */
  writing(id: string): void {
    this.dirty.add(id);
  }

  /** The write of `id` ended (done or failed); other tabs are told to re-read it. */
  touched(id: string): void {
    this.dirty.add(id);
    this.channel?.postMessage(id);
  }

  /** Any number of records changed: the next read is a full one, here and in other tabs. */
  forget(): void {
    this.drop();
    this.channel?.postMessage(null);
  }

  private drop(): void {
    this.known = null;
    this.generation++;
  }

  /**
   * The listing: `readAll` when nothing is kept, else the kept one with the touched records re-read through
   * `readSome`. Reads run one after another, so none answers while another still re-reads records it has
   * taken off the marked set; ids touched while a read runs stay marked for the next.
   */
  read(
    readAll: () => Promise<[IDBValidKey[], unknown[]]>,
    readSome: (ids: string[]) => Promise<unknown[]>,
    summarise: SummaryOf<T>,
  ): Promise<T[]> {
    const run = this.queue.then(() => this.readNow(readAll, readSome, summarise));
    this.queue = run.catch(() => undefined);
    return run;
  }

  private async readNow(
    readAll: () => Promise<[IDBValidKey[], unknown[]]>,
    readSome: (ids: string[]) => Promise<unknown[]>,
    summarise: SummaryOf<T>,
  ): Promise<T[]> {
    if (!this.known) {
      const generation = this.generation;
      this.dirty.clear();
      const [keys, records] = await readAll();
      const known = new Map<string, T>();
      keys.forEach((key, i) => {
        const summary = typeof key === 'string' ? summarise(key, records[i]) : null;
        if (summary) known.set(key as string, summary);
      });
      if (generation === this.generation) this.known = known;
      return [...known.values()];
    }
    const known = this.known;
    if (this.dirty.size > 0) {
      const ids = [...this.dirty];
      this.dirty.clear();
      let records: unknown[];
      try {
        records = await readSome(ids);
      } catch (e) {
        ids.forEach((id) => this.dirty.add(id));
        throw e;
      }
      ids.forEach((id, i) => {
        const summary = summarise(id, records[i]);
        if (summary) known.set(id, summary);
        else known.delete(id);
      });
    }
    return [...known.values()];
  }
}
