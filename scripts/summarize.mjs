#!/usr/bin/env node
// Sums the result files of every suite into one closing line "N passed, N failed".
// Usage: summarize.mjs DIR SUITE... ; a suite whose result file is missing counts as one failure, and so
// does one that passed every test but exited non-zero (its exit status in DIR/SUITE.rc).
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [dir, ...suites] = process.argv.slice(2);

function fromVitest(json) {
  const r = JSON.parse(json);
  // A file that fails to load, or whose hooks fail after its tests passed, is failed without a failed test.
  const brokenFiles = (r.testResults ?? []).filter(
    (f) => f.status === 'failed' && !(f.assertionResults ?? []).some((a) => a.status === 'failed'),
  ).length;
  return { passed: r.numPassedTests ?? 0, failed: (r.numFailedTests ?? 0) + brokenFiles };
}

/** The suite's exit status, when the test command kept one. */
function exitStatus(file) {
  return existsSync(file) ? Number(readFileSync(file, 'utf8').trim()) : 0;
}

function fromJunit(xml) {
  let passed = 0;
  let failed = 0;
  for (const m of xml.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)) {
    const body = m[2] ?? '';
    if (/<skipped\b/.test(body)) continue;
    if (/<(failure|error)\b/.test(body)) failed += 1;
    else passed += 1;
  }
  return { passed, failed };
}

let passed = 0;
let failed = 0;
for (const suite of suites) {
  const json = join(dir, `${suite}.json`);
  const xml = join(dir, `${suite}.xml`);
  let r;
  if (existsSync(json)) r = fromVitest(readFileSync(json, 'utf8'));
  else if (existsSync(xml)) r = fromJunit(readFileSync(xml, 'utf8'));
  else r = { passed: 0, failed: 1 };
  // An error outside every test (an unhandled rejection, a failed teardown) fails the run without a failed test.
  if (r.failed === 0 && exitStatus(join(dir, `${suite}.rc`)) !== 0) r = { ...r, failed: 1 };
  console.log(`  ${suite}: ${r.passed} passed, ${r.failed} failed`);
  passed += r.passed;
  failed += r.failed;
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
