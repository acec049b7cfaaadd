import { defineConfig } from 'vitest/config';

// Unit tests of the front end and the document package. End-to-end suites have configs of their own.
export default defineConfig({
  test: {
    include: ['web/src/**/*.test.{ts,tsx}', 'web/document/**/*.test.ts', 'web/content/**/*.test.ts', 'web/tools/**/*.test.ts', 'stand-ins/**/*.test.ts'],
    environment: 'node',
    // The workers share the machine: on two cores under the whole suite a test that takes milliseconds
    // alone can wait seconds for its turn, past the default 5 s.
    testTimeout: 20_000,
  },
});
