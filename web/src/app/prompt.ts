// Moved to ../shared/prompt.ts. This re-export keeps modules still written against the old path building;
// the import check reports each of them, and the file goes once none is left.
export * from '../shared/prompt';
