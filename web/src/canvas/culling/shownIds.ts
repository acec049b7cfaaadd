/**
 * The ids of one layer's items to mount, in map order. `scan` tests every id it is given (the spatial
 * index's candidates for the window); `retest` tests only the ids a change touched and keeps the last
 * list when none of them enters it (taking out those that leave), so a one-node drag or a delete does
 * not look for candidates again.
 */
export class ShownIds {
  private ids: string[] = [];
  private members = new Set<string>();

  scan(keys: readonly string[], keep: (id: string) => boolean): string[] {
    this.ids = keys.filter(keep);
    this.members = new Set(this.ids);
    return this.ids;
  }

  retest(touched: Iterable<string>, keys: () => readonly string[], keep: (id: string) => boolean): string[] {
    const leaving = new Set<string>();
    for (const id of touched) {
      const kept = keep(id);
      if (kept === this.members.has(id)) continue;
      // An item that enters needs its place in map order: the candidates give it.
      if (kept) return this.scan(keys(), keep);
      leaving.add(id);
    }
    // Items that only leave (a delete) are taken out of the last list.
    if (leaving.size > 0) {
      this.ids = this.ids.filter((id) => !leaving.has(id));
      for (const id of leaving) this.members.delete(id);
    }
    return this.ids;
  }
}
