#!/usr/bin/env node
// Sums the result files of every suite into one closing line "N passed, N failed".
// Usage: summarize.mjs DIR SUITE... ; a suite whose result file is missing counts as one failure.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [dir, ...suites] = process.argv.slice(2);

function fromVitest(json) {
  const r = JSON.parse(json);
  // A file that fails to load has no tests but is a failed suite.
  const brokenFiles = (r.testResults ?? []).filter(
    (f) => f.status === 'failed' && (f.assertionResults ?? []).length === 0,
  ).length;
  return { passed: r.numPassedTests ?? 0, failed: (r.numFailedTests ?? 0) + brokenFiles };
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
  console.log(`  ${suite}: ${r.passed} passed, ${r.failed} failed`);
  passed += r.passed;
  failed += r.failed;
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
