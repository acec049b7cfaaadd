/**
 * The ids of one layer's items to mount, in map order. `scan` tests every id it is given (the spatial
 * index's candidates for the window); `retest` tests only the ids a change touched and keeps the last
 * list when none of them enters or leaves it, so a one-node drag does not look for candidates again.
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
    for (const id of touched) if (keep(id) !== this.members.has(id)) return this.scan(keys(), keep);
    return this.ids;
  }
}
