import { spawnSync } from 'node:child_process';
import { expect, it } from 'vitest';
import { SHELL_BINARY } from './support/shell';

it('ends with status 101 after one line when the application cannot be built', () => {
  const env = { PATH: process.env.PATH ?? '/usr/bin:/bin', HOME: '/nonexistent' };  // no display at all
  const run = spawnSync(SHELL_BINARY, [], { env, encoding: 'utf8', timeout: 20000 });
  expect(run.status).toBe(101);
  expect(run.stderr.trim().split('\n').filter((l) => l.startsWith('error while running vantrel desktop'))).toEqual([
    'error while running vantrel desktop: cannot open the display',
  ]);
});
