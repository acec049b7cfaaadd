#!/usr/bin/env node
// Runs the TypeScript checker over every TypeScript project of the repository. Vite and tsx strip types
// without checking them, so a type error passes the build and every suite unless this runs.
// Usage: typecheck.mjs [JUNIT_FILE]; writes one test case per project (its errors as the failure) when
// given a file, prints the errors, and exits non-zero when any project has one.
// A new folder of TypeScript outside these projects gets a tsconfig.json extending ../tsconfig.base.json
// and a line here.
import { execFile } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeJunit } from './junit.mjs';

const PROJECTS = ['web', 'web/document', 'bench', 'desktop/e2e', 'stand-ins'];

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const tsc = join(root, 'node_modules', 'typescript', 'bin', 'tsc');

function check(project) {
  return new Promise((resolve) => {
    execFile(process.execPath, [tsc, '-p', project, '--noEmit', '--pretty', 'false'],
      { cwd: root, maxBuffer: 64 * 1024 * 1024 },
      (error, stdout, stderr) => {
        const output = `${stdout}${stderr}`.trim();
        // tsc exits non-zero on any diagnostic; a crash without output still fails the project.
        resolve({ project, ok: !error, output: output || (error ? String(error.message) : '') });
      });
  });
}

const results = await Promise.all(PROJECTS.map(check));
for (const r of results) {
  const count = (r.output.match(/error TS\d+/g) ?? []).length;
  console.log(r.ok ? `  ok    ${r.project}` : `  FAIL  ${r.project}: ${count || 'tsc failed,'} type error${count === 1 ? '' : 's'}`);
  if (!r.ok) console.log(r.output.replace(/^/gm, '        '));
}

const junit = process.argv[2];
if (junit) {
  writeJunit(junit, 'typecheck', results.map((r) => ({ name: `tsc -p ${r.project}`, failure: r.ok ? undefined : r.output })));
}
process.exit(results.every((r) => r.ok) ? 0 : 1);
