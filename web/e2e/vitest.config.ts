import { defineConfig } from 'vitest/config';

// Browser end-to-end tests: the built front end (web/dist) in headless Chromium.
export default defineConfig({
  test: {
    root: __dirname,
    include: ['**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // A poll waits for the page to catch up; on a busy 2-core machine a first page load alone can take
    // over the default second.
    expect: { poll: { timeout: 10_000 } },
    // Each file starts its own server and browser; two at a time keeps a 2-core machine responsive.
    maxWorkers: 2,
    passWithNoTests: true,
  },
});
