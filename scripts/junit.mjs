// Writes a junit result file that scripts/summarize.mjs counts: one test case per entry, failed when
// it has a failure text.
import { writeFileSync } from 'node:fs';

const xmlText = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** cases: [{ name, failure? }] */
export function writeJunit(file, suite, cases) {
  const lines = cases.map(({ name, failure }) => failure
    ? `  <testcase classname="${suite}" name="${xmlText(name)}"><failure message="${suite} failed">${xmlText(failure)}</failure></testcase>`
    : `  <testcase classname="${suite}" name="${xmlText(name)}"/>`);
  writeFileSync(file, `<testsuite name="${suite}">\n${lines.join('\n')}\n</testsuite>\n`);
}
