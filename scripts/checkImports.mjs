#!/usr/bin/env node
// Checks every import of the TypeScript code against the layer rules of scripts/importRules.mjs (the
// folder READMEs' "May import" lines) and reports each import the rules do not allow, and each import
// circle inside the document store.
// Usage: checkImports.mjs [JUNIT_FILE]; writes one test case per rule entry (its breaches as the
// failure) when given a file, prints the breaches, and exits non-zero when there is one.
// To add a folder, add an entry to RULES in scripts/importRules.mjs (its header says how) and the same
// "May import:" line to the folder's README.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { builtinModules } from 'node:module';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { MOVED, RULES, TEST_PACKAGES } from './importRules.mjs';
import { writeJunit } from './junit.mjs';

const ROOTS = ['web/src', 'web/document/src', 'web/content', 'web/e2e', 'web/tools', 'bench', 'stand-ins', 'desktop/e2e'];
// Folders whose modules must not import each other in a circle.
const ACYCLIC = ['web/src/store'];
/** Workspace packages and the file their name stands for. */
const WORKSPACE = { '@vantrel/document': 'web/document/src/index.ts' };

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const SOURCE = /\.(ts|tsx|mts)$/;
// Tests and their helpers: *.test.ts(x), test*.ts modules (testDoc.ts, testSupport.ts) and testing/ folders.
const isTest = (file) => /\.test\.tsx?$|\/test[A-Z]\w*\.tsx?$|\/testing\//.test(file);
const within = (path, folder) => path === folder || path.startsWith(`${folder}/`);

function sourceFiles(dir) {
  const out = [];
  for (const name of readdirSync(join(root, dir))) {
    if (name === 'node_modules' || name === 'dist') continue;
    const path = `${dir}/${name}`;
    if (statSync(join(root, path)).isDirectory()) out.push(...sourceFiles(path));
    else if (SOURCE.test(name) && !name.endsWith('.d.ts')) out.push(path);
  }
  return out;
}

/** The entry of RULES a file belongs to: the longest folder holding it, else undefined. */
function ruleOf(file) {
  let best;
  for (const rule of RULES) {
    if (!within(file, rule.folder)) continue;
    if (rule.ownFilesOnly && dirname(file) !== rule.folder) continue;
    if (!best || rule.folder.length > best.folder.length) best = rule;
  }
  return best;
}

/** The repository path an import names, or { pkg } for an npm package or a Node module. */
function resolveImport(from, spec) {
  const bare = spec.split('?')[0];
  if (WORKSPACE[bare]) return { file: WORKSPACE[bare] };
  if (!bare.startsWith('.')) {
    if (bare.startsWith('node:') || builtinModules.includes(bare)) return { pkg: 'node:' };
    const parts = bare.split('/');
    return { pkg: bare.startsWith('@') ? parts.slice(0, 2).join('/') : parts[0] };
  }
  const base = relative(root, resolve(root, dirname(from), bare));
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`]) {
    if (existsSync(join(root, candidate)) && statSync(join(root, candidate)).isFile()) return { file: candidate };
  }
  return { file: base, missing: true };
}

function imports(file) {
  const info = ts.preProcessFile(readFileSync(join(root, file), 'utf8'), true, true);
  return info.importedFiles.map((i) => i.fileName);
}

/** Why `rule`'s file may not import `target`, or null when it may. */
function breach(file, rule, target) {
  if (target.pkg) {
    const allowed = [...rule.packages, ...(isTest(file) ? TEST_PACKAGES : [])];
    return allowed.includes(target.pkg) ? null : `package ${target.pkg} is not in its packages`;
  }
  if (target.missing) return 'names no file';
  if (Object.hasOwn(MOVED, target.file)) return `moved to ${MOVED[target.file]}`;
  const owner = ruleOf(target.file);
  if (owner === rule) return null;
  if (owner && within(owner.folder, rule.folder) && !rule.ownFilesOnly) return null; // a part of its own folder
  if ((rule.allow ?? []).some((a) => a.file === file && a.imports === target.file)) return null;
  const items = [...rule.mayImport, ...(isTest(file) ? rule.testMayImport ?? [] : [])];
  // A named file or a "folder/*" reaches inside; a plain folder only through its entries.
  if (items.some((item) => item === target.file || (item.endsWith('/*') && within(target.file, item.slice(0, -2))))) return null;
  for (const item of items) {
    if (within(target.file, item)) {
      if (!owner?.entries || owner.entries.includes(target.file)) return null;
      return `${owner.folder} is imported only through ${owner.entries.join(', ')}`;
    }
  }
  return owner ? `${owner.folder} is not in its mayImport` : 'no rule covers the imported file';
}

/** Each import circle among the files of `folder`, as a list of files. */
function circles(graph, folder) {
  const found = [];
  const state = new Map(); // file → 'open' while on the path, 'done' after
  const path = [];
  const visit = (file) => {
    state.set(file, 'open');
    path.push(file);
    for (const next of graph.get(file) ?? []) {
      if (!within(next, folder)) continue;
      if (state.get(next) === 'open') found.push([...path.slice(path.indexOf(next)), next]);
      else if (!state.has(next)) visit(next);
    }
    path.pop();
    state.set(file, 'done');
  };
  for (const file of graph.keys()) if (within(file, folder) && !state.has(file)) visit(file);
  return found;
}

const files = ROOTS.flatMap(sourceFiles);
const problems = new Map(RULES.map((r) => [r.folder, []]));
const unruled = [];
const graph = new Map();

for (const file of files) {
  const rule = ruleOf(file);
  if (!rule) {
    unruled.push(`${file}: no entry of scripts/importRules.mjs covers ${dirname(file)}; add one (see its header)`);
    continue;
  }
  const targets = [];
  for (const spec of imports(file)) {
    const target = resolveImport(file, spec);
    if (target.file) targets.push(target.file);
    const why = breach(file, rule, target);
    if (why) problems.get(rule.folder).push(`${file} imports '${spec}': ${why} (rule ${rule.folder})`);
  }
  graph.set(file, targets);
}
for (const folder of ACYCLIC) {
  for (const circle of circles(graph, folder)) problems.get(folder).push(`import circle: ${circle.join(' → ')}`);
}

let failed = unruled.length > 0;
for (const line of unruled) console.log(`  FAIL  ${line}`);
for (const [folder, list] of problems) {
  console.log(list.length === 0 ? `  ok    ${folder}` : `  FAIL  ${folder}`);
  for (const line of list) console.log(`        ${line}`);
  if (list.length > 0) failed = true;
}

if (failed) {
  console.log('  Move the import behind an allowed entry, or change the rule in scripts/importRules.mjs together with');
  console.log('  the folder README\'s "May import:" line.');
}

const junit = process.argv[2];
if (junit) {
  const cases = [...problems].map(([folder, list]) => ({ name: folder, failure: list.join('\n') || undefined }));
  if (unruled.length > 0) cases.push({ name: 'every file has a rule', failure: unruled.join('\n') });
  writeJunit(junit, 'imports', cases);
}
process.exit(failed ? 1 : 0);
