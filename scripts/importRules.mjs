// The layers of the TypeScript code and what each may import: the folder READMEs' "May import" lines as
// a list that scripts/checkImports.mjs checks over the import graph.
//
// Adding a folder: add an entry { folder, mayImport, packages } below (keep the list in path order) and
// say the same in the folder's README "May import:" line. Every scanned TypeScript file must fall under
// an entry, so a new folder fails the check until it has one.
//
//   folder     a path from the repository root. A file belongs to the entry with the longest folder that
//              holds it; subfolders without an entry of their own are part of it, unless `ownFilesOnly`.
//              Files of one entry import each other freely.
//   mayImport  other entries' folders (their `entries` only), or single files, or "folder/*" (any file in
//              it: for benchmarks and tests that reach inside).
//   testMayImport  what its tests and their helpers (*.test.ts(x), test*.ts, testing/) may import besides.
//   entries    the files other entries may import (default: any file of the folder).
//   packages   npm packages it may import ("react" also allows "react/jsx-runtime"; "node:" allows Node's
//              built-in modules). Tests and their helpers may also import TEST_PACKAGES.
//   allow      conscious exceptions: { file, imports, why }, a file that may import one file outside its
//              rule and the reason.

// Modules that moved, kept as re-exports until no import of the old path is left; importing one is a breach.
export const MOVED = {};

export const TEST_PACKAGES = ['vitest', '@testing-library/react', '@testing-library/dom', 'fake-indexeddb', 'happy-dom'];

const DOCUMENT = 'web/document';
const SHARED = 'web/src/shared';
const STORE = 'web/src/store';
const GEOMETRY = 'web/src/geometry';

export const RULES = [
  {
    folder: 'bench',
    mayImport: [DOCUMENT, 'web/src/*', 'web/e2e/support/*', 'desktop/e2e/support/*', 'stand-ins/site'],
    packages: ['node:', 'playwright-core', 'react', 'react-dom', 'ws'],
  },
  {
    folder: 'desktop/e2e',
    mayImport: [DOCUMENT, 'stand-ins', 'web/e2e/support/labAgent.ts', 'web/e2e/support/pixelSpread.ts', 'bench/document/generateDocument.ts'],
    packages: ['node:', 'vitest'],
  },
  {
    folder: 'stand-ins',
    mayImport: [],
    packages: ['node:'],
  },
  {
    // The site's live-collaboration relay runs on Yjs's own server components; its tests speak the protocol.
    folder: 'stand-ins/site',
    mayImport: [],
    packages: ['node:', 'ws', '@y/websocket-server', 'yjs', 'y-protocols', 'lib0'],
  },
  {
    // Content generator and checker: reads the catalogue, the geometry and the canvas's label layout.
    folder: 'web/content',
    mayImport: [DOCUMENT, 'web/src/catalog', GEOMETRY, 'web/src/canvas/views/itemLayout.ts', 'web/src/shared/settings.ts'],
    packages: ['node:'],
  },
  {
    folder: 'web/content/tools',
    mayImport: ['web/content', 'web/e2e/support/browser.ts'],
    packages: ['node:', 'vite'],
  },
  {
    folder: DOCUMENT,
    entries: ['web/document/src/index.ts'],
    mayImport: [],
    packages: ['zod', 'node:'],
  },
  {
    folder: 'web/e2e',
    mayImport: [DOCUMENT, 'web/src/*', 'stand-ins', 'bench/document/generateDocument.ts'],
    packages: ['node:', 'vitest', 'playwright-core', 'vite', '@vitejs/plugin-react', 'react', 'react-dom', 'zod'],
  },
  {
    // The entry module only; every folder under web/src has an entry of its own.
    folder: 'web/src',
    ownFilesOnly: true,
    mayImport: ['web/src/app'],
    packages: ['react', 'react-dom'],
  },
  {
    // The admin console and its blog studio: the site's admin API, shown through the stores and dialogs.
    folder: 'web/src/admin',
    entries: ['web/src/admin/index.ts'],
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/panels'],
    packages: ['react', 'zustand'],
  },
  {
    // The account client, its session store and the sign-in dialog.
    folder: 'web/src/account',
    entries: ['web/src/account/index.ts'],
    mayImport: [SHARED, STORE],
    packages: ['react', 'zustand'],
  },
  {
    folder: 'web/src/ai',
    entries: ['web/src/ai/index.ts'],
    mayImport: [DOCUMENT, 'web/src/shared/desktopShell.ts', 'web/src/app/desktop/shellCommands.ts', 'web/src/ai/copilot'],
    testMayImport: ['stand-ins/chat'],
    packages: ['react', 'zod'],
  },
  {
    // The design copilot: it drives the AI client beside it and edits the open document through the stores.
    folder: 'web/src/ai/copilot',
    entries: ['web/src/ai/copilot/index.ts'],
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/ai/*', 'web/src/library', 'web/src/catalog', GEOMETRY],
    testMayImport: ['stand-ins/chat'],
    packages: ['react', 'zod', 'zustand'],
  },
  {
    // The advisor: its store reads the open document and the risk findings, and asks through the AI client.
    folder: 'web/src/ai/advisor',
    entries: ['web/src/ai/advisor/index.ts'],
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/ai', 'web/src/risk'],
    testMayImport: ['web/src/ai/testing/testSupport.ts'],
    packages: ['react', 'zod', 'zustand'],
  },
  {
    folder: 'web/src/app',
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/library', 'web/src/library/cloud', 'web/src/home',
      'web/src/catalog', 'web/src/canvas', 'web/src/panels', 'web/src/collab', 'web/src/ai', 'web/src/ai/advisor',
      'web/src/risk', 'web/src/account', 'web/src/landing', 'web/src/admin', 'web/src/verify'],
    packages: ['react', 'react-dom', 'zustand'],
  },
  {
    folder: 'web/src/app/desktop',
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/library', 'web/src/catalog', 'web/src/canvas/export',
      'web/src/app/autosave.ts'],
    packages: [],
  },
  {
    folder: 'web/src/canvas',
    mayImport: [DOCUMENT, SHARED, STORE, GEOMETRY, 'web/src/catalog', 'web/src/risk', 'web/src/ai/advisor'],
    testMayImport: ['web/document/src/testing/randomDocument.ts'],
    packages: ['react', 'react-dom'],
  },
  {
    folder: 'web/src/catalog',
    entries: ['web/src/catalog/index.ts'],
    mayImport: [DOCUMENT, SHARED],
    testMayImport: ['web/tools/packSvg.ts'],
    packages: [],
  },
  {
    folder: 'web/src/catalog/gallery',
    mayImport: ['web/src/catalog/*'],
    packages: ['react', 'react-dom'],
  },
  {
    // The session binding and presence, and the top bar's controls; tests run peers against the site's relay.
    folder: 'web/src/collab',
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/catalog', 'web/src/account', 'web/src/panels'],
    testMayImport: ['stand-ins/site', 'web/document/src/testing/randomDocument.ts'],
    packages: ['react', 'yjs', 'y-websocket', 'y-protocols', 'lib0', 'ws'],
  },
  {
    // Form controls the inspector and the flows panel share: inputs and the undo point before a change.
    folder: 'web/src/forms',
    mayImport: [STORE],
    packages: ['react'],
  },
  {
    // Pure geometry over plain placed records: sizes, anchors, edge routes, extents.
    folder: GEOMETRY,
    entries: ['web/src/geometry/index.ts'],
    mayImport: [],
    packages: [],
  },
  {
    // The home page: the library's folders and documents; it opens them through the panels' document switch.
    folder: 'web/src/home',
    entries: ['web/src/home/index.ts'],
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/library', 'web/src/library/cloud', 'web/src/account', 'web/src/panels'],
    packages: ['react'],
  },
  {
    // The landing page: product copy, the site's featured files and the analytics tag.
    folder: 'web/src/landing',
    entries: ['web/src/landing/index.ts'],
    mayImport: [SHARED, STORE, 'web/src/account', 'web/src/panels'],
    packages: ['react'],
  },
  {
    folder: 'web/src/library',
    mayImport: [DOCUMENT],
    packages: ['idb'],
  },
  {
    // The cloud mirror of the library: the library beside it and the session that enables it.
    folder: 'web/src/library/cloud',
    entries: ['web/src/library/cloud/index.ts'],
    mayImport: [DOCUMENT, 'web/src/library', 'web/src/account'],
    testMayImport: ['stand-ins'],
    packages: [],
  },
  {
    folder: 'web/src/panels',
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/forms', 'web/src/catalog', 'web/src/library', 'web/src/risk', GEOMETRY,
      'web/src/verify/panel', 'web/src/canvas/export/index.ts', 'web/src/ai/advisor'],
    packages: ['react', 'zustand'],
  },
  {
    // The rules are pure; the lab client, its panel and the traffic layer beside them read the stores.
    folder: 'web/src/risk',
    entries: ['web/src/risk/index.ts'],
    mayImport: [DOCUMENT, SHARED, STORE, GEOMETRY, 'web/src/catalog', 'web/src/verify'],
    testMayImport: ['web/src/catalog/packs/*'],
    packages: ['react', 'zod'],
  },
  {
    // Leaves every layer may use: usage events, prompt dialogs, the theme, deployment settings, lazy views,
    // the desktop-shell test and the menu actions the page's controls ask for.
    folder: SHARED,
    mayImport: [],
    packages: ['react', 'zustand', 'posthog-js', 'dompurify'],
  },
  {
    folder: STORE,
    entries: ['web/src/store/useDoc.ts', 'web/src/store/useUi.ts', 'web/src/store/uiTypes.ts', 'web/src/store/testDoc.ts'],
    mayImport: [DOCUMENT, SHARED, GEOMETRY],
    packages: ['zustand', 'zod'],
  },
  {
    folder: 'web/src/verify',
    entries: ['web/src/verify/index.ts', 'web/src/verify/testFlows.ts'],
    mayImport: [DOCUMENT],
    packages: [],
  },
  {
    // The flows panel: React over the engine beside it, which never imports it.
    folder: 'web/src/verify/panel',
    entries: ['web/src/verify/panel/index.ts'],
    mayImport: [DOCUMENT, SHARED, STORE, 'web/src/verify/*', 'web/src/catalog', 'web/src/ai', 'web/src/forms'],
    testMayImport: ['web/src/panels'],
    packages: ['react'],
  },
  {
    // Development commands over the catalogue: the pack artwork generator and the gallery screenshot, which
    // uses the browser tests' Chromium launcher.
    folder: 'web/tools',
    mayImport: ['web/src/catalog/*', 'web/e2e/support/browser.ts'],
    packages: ['node:', 'vite'],
  },
];
