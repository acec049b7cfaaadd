import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';

/**
 * Builds a test-only page around one entry module into `outDir` (harness.js, harness.css, index.html), in
 * production mode: the test runner sets NODE_ENV to "test", which would select React's development runtime.
 * `settings` are build-time settings ("VITE_…" variables) that the build reads as `import.meta.env`.
 */
export async function buildHarness(
  entry: string,
  outDir: string,
  { minify = true, settings = {} }: { minify?: boolean; settings?: Record<string, string> } = {},
): Promise<void> {
  const env = process.env.NODE_ENV;
  const saved = Object.keys(settings).map((k) => [k, process.env[k]] as const);
  Object.assign(process.env, settings);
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
    for (const [k, v] of saved) {
      if (v === undefined) delete process.env[k];
      else process.env[k] = v;
    }
  }
  await writeFile(
    join(outDir, 'index.html'),
    '<!doctype html><html><head><link rel="stylesheet" href="/harness.css"></head><body><div id="root"></div><script type="module" src="/harness.js"></script></body></html>',
  );
}
