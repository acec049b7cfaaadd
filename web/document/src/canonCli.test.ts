import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { sampleCheckout, stringifyDocument } from './index';

const root = fileURLToPath(new URL('../../..', import.meta.url));
const dir = mkdtempSync(join(tmpdir(), 'canon-'));

function canon(name: string, text: string) {
  const file = join(dir, name);
  writeFileSync(file, text);
  return spawnSync('npm', ['run', '-s', '-w', 'web/document', 'canon', '--', file], { cwd: root, encoding: 'utf8' });
}

describe('canon command', () => {
  it('prints a canonical file back byte-identically', () => {
    const text = stringifyDocument(sampleCheckout());
    const run = canon('sample.vantrel', text);
    expect(run.status).toBe(0);
    expect(run.stdout).toBe(text);
  }, 30_000);

  it('refuses a file that is not a document with a non-zero exit and the reason', () => {
    const run = canon('bad.vantrel', JSON.stringify({ ...sampleCheckout(), docVersion: 0.5 }));
    expect(run.status).not.toBe(0);
    expect(run.stdout).toBe('');
    expect(run.stderr).toContain('no migration from docVersion 0.5');
  }, 30_000);
});
