// Document benchmark: the file reader and writer against the engine's JSON on generated documents,
// and the store's cost of one edit and of 100 undo steps. Prints figures and ratios; asserts nothing.
// Usage: npx tsx bench/document/run.ts
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import { parseDocument, plainDocument, stringifyDocument, type Document } from '@vantrel/document';
import { useDoc } from '../../web/src/store/useDoc';
import { pairedMs, timeMs } from '../support/timing';
import { generateDocument } from './generateDocument';

setFlagsFromString('--expose-gc');
const gc = runInNewContext('gc') as () => void;

/** Median milliseconds of `fn` over enough repetitions to fill about `budgetMs`. */
const medianMs = (fn: () => void, budgetMs = 400) => timeMs(fn, budgetMs, 2000).median;

/** Median milliseconds of `fn` and of `baseline`, timed in alternating calls. */
function mediansMs(fn: () => void, baseline: () => void, budgetMs = 800): [number, number] {
  const t = pairedMs(fn, baseline, budgetMs, 2000);
  return [t.fn.median, t.baseline.median];
}

/** Heap bytes still held by what `build` returns, after full collections. */
function retainedBytes(build: () => unknown): number {
  gc();
  const before = process.memoryUsage().heapUsed;
  const kept = build();
  gc();
  const after = process.memoryUsage().heapUsed;
  if (kept === undefined) throw new Error('nothing retained');
  return after - before;
}

const fmt = (ms: number) => (ms < 0.001 ? `${(ms * 1e6).toFixed(0)} ns` : ms < 1 ? `${(ms * 1000).toFixed(1)} µs` : `${ms.toFixed(2)} ms`);
/** A ratio with three significant digits, so a small one does not print as 0.00×. */
const ratio = (a: number, b: number) => `${Number((a / b).toPrecision(3))}×`;
const mib = (bytes: number) => `${(bytes / 1048576).toFixed(2)} MiB`;

/**
 * The reader against `JSON.parse`, and the writer against `JSON.stringify` of the same plain document on
 * three forms of it: as generated (its records list their keys in another order, so the writer copies
 * each), as read from its file (records in the written order, as the app holds an opened document), and
 * as the store holds it after an edit (persistent maps over the read records).
 */
function fileFormat(doc: Document): void {
  const text = stringifyDocument(doc);
  const [parse, jsonParse] = mediansMs(() => parseDocument(text), () => JSON.parse(text));
  console.log(`  file ${(text.length / 1048576).toFixed(2)} MiB | parseDocument ${fmt(parse)} vs JSON.parse ${fmt(jsonParse)}: ${ratio(parse, jsonParse)} (goal ≤ 4×)`);
  const opened = parseDocument(text);
  useDoc.getState().replaceDoc(parseDocument(text));
  useDoc.getState().moveNode(Object.keys(opened.nodes)[0], 1, 1);
  const edited = useDoc.getState().doc;
  for (const [name, form, plain] of [['as generated', doc, doc], ['as read from its file', opened, opened], ['in the store after an edit', edited, plainDocument(edited)]] as const) {
    if (stringifyDocument(form) !== stringifyDocument(plain)) throw new Error(`the ${name} text differs`);
    const [write, jsonWrite] = mediansMs(() => stringifyDocument(form), () => JSON.stringify(plain, null, 2));
    console.log(`  stringifyDocument ${name}: ${fmt(write)} vs JSON.stringify ${fmt(jsonWrite)}: ${ratio(write, jsonWrite)} (goal ≤ 3×)`);
  }
}

/** Milliseconds of one call of `fn`. */
function onceMs(fn: () => void): number {
  const t0 = performance.now();
  fn();
  return performance.now() - t0;
}

/** A plain copy of the map key by key: what one edit cost while every edit copied its map. */
function copyOf(map: Readonly<Record<string, unknown>>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const id of Object.keys(map)) out[id] = map[id];
  return out;
}

/** Milliseconds of one call of `fn`, timed in batches: a call far shorter than the clock's step still shows. */
function batchedMs(fn: () => void, batch = 1000): number {
  return medianMs(() => {
    for (let i = 0; i < batch; i++) fn();
  }, 200) / batch;
}

/** Where the baseline's copies go, so the engine cannot drop them. */
const kept: unknown[] = [];

/**
 * One edit and 100 undo steps. A move is set against the least a move can do, a copy of the moved
 * record at its new place, and against what it cost while every edit copied the node map; the first
 * move after opening against the later ones. Large documents (`deepCopies` false) set the history
 * against copies of their node map instead of deep copies of the document, which would take minutes.
 */
function storeEdits(doc: Document, deepCopies: boolean): void {
  useDoc.getState().replaceDoc(doc);
  const ids = Object.keys(doc.nodes);
  // The first edit of an opened document starts a persistent map over its plain one.
  const first = onceMs(() => useDoc.getState().moveNode(ids[0], 1, 1));
  let k = 0;
  const move = medianMs(() => {
    k++;
    useDoc.getState().moveNode(ids[k % ids.length], k, k);
  });
  const record = doc.nodes[ids[0]];
  const recordCopy = batchedMs(() => {
    k++;
    kept[k & 1023] = { ...record, x: k, y: k };
  });
  const mapCopy = medianMs(() => copyOf(doc.nodes), 200);
  const baseline = deepCopies ? medianMs(() => structuredClone(doc)) : mapCopy;
  console.log(
    `  one moveNode ${fmt(move)} vs the moved record copied ${fmt(recordCopy)}: ${ratio(move, recordCopy)}, vs a copy of the node map ${fmt(mapCopy)}: ` +
      `${ratio(move, mapCopy)} (goal: ${ids.length > 10000 ? 'under 5 ms' : 'under 1 ms'}); the first after opening ${fmt(first)}: ${ratio(first, move)} the later ones (goal: under 5 ms)`,
  );

  // 100 undo steps, each a snapshot and one move, as one drag per step makes them.
  const hundredSteps = (sign: number) => {
    for (let i = 0; i < 100; i++) {
      useDoc.getState().snapshot();
      useDoc.getState().moveNode(ids[i % ids.length], sign * i, sign * i);
    }
    return useDoc.getState().past;
  };
  const steps = medianMs(() => hundredSteps(1), 200);
  const oneDoc = retainedBytes(() => parseDocument(stringifyDocument(doc)));
  useDoc.getState().replaceDoc(parseDocument(stringifyDocument(doc)));
  const history = retainedBytes(() => hundredSteps(-1));
  const stepsBaseline = deepCopies ? `100 deep copies ${fmt(100 * baseline)}` : `100 map copies ${fmt(100 * baseline)}`;
  console.log(
    `  100 history steps ${fmt(steps)} vs ${stepsBaseline}: ${ratio(steps, 100 * baseline)};` +
      ` retained ${mib(history)} vs 100 documents ${mib(100 * oneDoc)}: ${ratio(history, 100 * oneDoc)} (goal: far below 1×)`,
  );
}

for (const n of [1000, 5000, 10000]) {
  const doc = generateDocument(n);
  console.log(`${n} nodes, ${Object.keys(doc.edges).length} edges`);
  fileFormat(doc);
  storeEdits(doc, true);
}
// The file format at this size would take minutes of repetitions; the store's figures are what it adds.
const large = generateDocument(100000);
console.log(`100000 nodes, ${Object.keys(large.edges).length} edges (store only)`);
storeEdits(large, false);
