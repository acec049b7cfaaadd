import { defineConfig } from 'vitest/config';

// Desktop end-to-end tests: the real shell in a real window under Xvfb.
export default defineConfig({
  test: {
    root: __dirname,
    include: ['**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // One window at a time: every file starts its own display and program.
    fileParallelism: false,
    passWithNoTests: true,
  },
});
