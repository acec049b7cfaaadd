import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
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
        // The document model is shared by the editor and its lazily loaded parts: keep it one chunk.
        manualChunks(id: string) {
          if (id.includes('/web/document/')) return 'document';
          return undefined;
        },
      },
    },
  },
});
