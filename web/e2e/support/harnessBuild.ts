import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';

/**
 * Builds a test-only page around one entry module into `outDir` (harness.js, harness.css, index.html), in
 * production mode: the test runner sets NODE_ENV to "test", which would select React's development runtime.
 */
export async function buildHarness(entry: string, outDir: string, { minify = true } = {}): Promise<void> {
  const env = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  try {
    await build({
      configFile: false,
      mode: 'production',
      logLevel: 'silent',
      plugins: [react()],
      build: {
        outDir,
        emptyOutDir: false,
        minify,
        lib: { entry, formats: ['es'], fileName: () => 'harness.js', cssFileName: 'harness' },
        // The loopback server knows ".js", not ".mjs".
        rollupOptions: { output: { chunkFileNames: '[name]-[hash].js' } },
      },
      define: { 'process.env.NODE_ENV': '"production"' },
    });
  } finally {
    process.env.NODE_ENV = env;
  }
  await writeFile(
    join(outDir, 'index.html'),
    '<!doctype html><html><head><link rel="stylesheet" href="/harness.css"></head><body><div id="root"></div><script type="module" src="/harness.js"></script></body></html>',
  );
}
