import { defineConfig } from 'vitest/config';

// Unit tests of the front end and the document package. End-to-end suites have configs of their own.
export default defineConfig({
  test: {
    include: ['web/src/**/*.test.{ts,tsx}', 'web/document/**/*.test.ts', 'web/content/**/*.test.ts', 'web/tools/**/*.test.ts', 'stand-ins/**/*.test.ts'],
    environment: 'node',
  },
});
