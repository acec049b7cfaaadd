import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

type ModuleInfo = (id: string) => { importedIds: readonly string[] } | null;

const PAGE = fileURLToPath(new URL('./index.html', import.meta.url));

/** Every module the page loads with static imports: the first screen's code. */
function staticallyLoaded(moduleInfo: ModuleInfo): Set<string> {
  const seen = new Set<string>();
  const todo = [PAGE];
  for (let id = todo.pop(); id !== undefined; id = todo.pop()) {
    if (seen.has(id)) continue;
    seen.add(id);
    todo.push(...(moduleInfo(id)?.importedIds ?? []));
  }
  return seen;
}

// Found once a build, on the first chunk question, when the module graph is complete.
let firstScreen: Set<string> | null = null;

export default defineConfig({
  plugins: [react(), { name: 'first-screen-chunk', buildStart: () => void (firstScreen = null) }],
  server: {
    host: '127.0.0.1',
    port: 5173,
    strictPort: true,
    // The "Local model" default on the development server: the local model server, same-origin, without CORS.
    proxy: { '/lm': { target: 'http://127.0.0.1:1234', rewrite: (path) => path.replace(/^\/lm/, '') } },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    rollupOptions: {
      output: {
        // The document model is shared by the editor and its lazily loaded parts: keep it one chunk. The
        // rest of the first screen is the entry chunk: left alone, the bundler moves each module that a lazy
        // part shares with it into a chunk of its own, which the page still loads at start.
        manualChunks(id: string, { getModuleInfo }: { getModuleInfo: ModuleInfo }) {
          if (id.includes('/web/document/')) return 'document';
          firstScreen ??= staticallyLoaded(getModuleInfo);
          return firstScreen.has(id) ? 'index' : undefined;
        },
      },
    },
  },
});
