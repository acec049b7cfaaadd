import type { TemplateSource } from '../authoring';

export const COLLAB: TemplateSource[] = [
  {
    slug: 'collaborative-doc-editor',
    title: 'Collaborative document editor',
    description:
      'A Google Docs-style editor where many people type into one document at once, with CRDT merging, a sync server per document, presence and durable snapshots.',
    blurb:
      'When several people edit the same paragraph, every keystroke must appear for everyone within a blink, and all copies must end up identical without anyone losing text. Each client applies edits locally to a CRDT and sends compact updates over a socket to the document sync server, which broadcasts them to the other editors and appends them to an update log. Presence such as cursors is sent on a separate lossy channel, and a compactor folds the log into snapshots so that opening a large document stays fast.',
    patterns: [
      ['CRDT merge', 'Concurrent edits commute, so every replica converges without locking.'],
      ['Local-first editing', 'Keystrokes apply locally at once and sync in the background.'],
      ['Document affinity', 'All sessions of one document meet on the same sync server.'],
      ['Append-only update log', 'Updates are stored before they are acknowledged to the sender.'],
      ['Snapshot compaction', 'The log is folded into snapshots so loading stays fast.'],
    ],
    name: 'Co-editing — converge, lose nothing',
    purpose:
      'Let many people edit one document at the same time, show every change to everyone within a fraction of a second, and make all copies converge without losing any keystroke.',
    nodes: {
      alice: ['browser', 'Editor A', 0, 0, 'Yjs document, local first'],
      bob: ['browser', 'Editor B', 0, 2, 'Yjs document, offline edits'],
      router: ['lb', 'Doc router', 1, 1, 'consistent hash by doc id'],
      sync: ['websocket', 'Sync server', 2, 1, 'one room per document', {
        notes: 'Relays updates between the editors of one document and appends each update to the log before acknowledging it.',
      }],
      presence: ['cache', 'Presence', 2, 0, 'cursors, lossy, TTL 10 s'],
      log: ['nosql', 'Update log', 3, 1, 'append-only per doc', { patterns: ['replicated'] }],
      compactor: ['worker', 'Compactor', 3, 2, 'merge every 500 updates'],
      snapshots: ['storage', 'Snapshots', 4, 2, 'S3, versioned'],
      history: ['server', 'Version history', 4, 1, 'named versions, restore'],
    },
    edges: [
      ['alice', 'router', 'updates', { dir: 'both', animated: true }],
      ['bob', 'router', 'updates', { dir: 'both', animated: true }],
      ['router', 'sync', 'room'],
      ['sync', 'presence', 'cursors', { sides: 'tb', style: 'dashed' }],
      ['sync', 'log', 'append', { patterns: ['ordered'] }],
      ['log', 'compactor', 'fold', { sides: 'bt' }],
      ['compactor', 'snapshots', 'write'],
      ['history', 'snapshots', 'restore', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Per-document room', 'blue', ['sync', 'presence', 'log']]],
    notes: [
      [['Edits merge as CRDT updates: no locks,', 'no lost keystrokes, same text everywhere.'], 'blue'],
    ],
  },
  {
    slug: 'multiplayer-canvas-figma-style',
    title: 'Multiplayer design canvas, Figma-style',
    description:
      'A multiplayer design tool where a per-file authoritative server orders property changes, clients predict locally and a checkpoint store keeps file history.',
    blurb:
      'A design file is a tree of objects with properties, edited by many people dragging shapes at once, and a move must feel instant while everyone converges on the same tree. Clients apply their own changes optimistically and send them to a multiplayer server that owns the file in memory; it orders changes per property with last-writer-wins and rebroadcasts them. The server writes a journal of changes and periodic checkpoints to storage, and a separate service renders thumbnails and exports without touching the live session.',
    patterns: [
      ['Authoritative server', 'One process per file orders changes; clients never talk peer to peer.'],
      ['Property-level LWW', 'Conflicts are resolved per property, not per object or file.'],
      ['Client prediction', 'The local change shows at once and is corrected if the server disagrees.'],
      ['Journal and checkpoint', 'Changes are journaled; the file is checkpointed every minute.'],
      ['Fractional indexing', 'Child order uses fractional keys so concurrent inserts never clash.'],
    ],
    name: 'Design canvas — live multiplayer',
    purpose:
      'Let a team edit one design file together with every drag shown to everyone at once, converge on the same object tree, and never lose more than a second of work to a crash.',
    nodes: {
      designers: ['desktop', 'Designers', 0, 1, 'WebGL canvas, predicts'],
      edge: ['lb', 'Session router', 1, 1, 'file id → server'],
      mp: ['server', 'Multiplayer server', 2, 1, 'file tree in memory', {
        w: 170,
        patterns: ['stateless'],
        notes: 'Holds the whole file in memory, orders every property change and rebroadcasts it to the other sessions.',
      }],
      journal: ['nosql', 'Change journal', 3, 1, 'append per change'],
      checkpoints: ['storage', 'Checkpoints', 4, 1, 'S3, every 60 s'],
      files: ['database', 'File metadata', 2, 2, 'Postgres, permissions'],
      renderer: ['worker', 'Thumbnail renderer', 3, 2, 'headless, from checkpoints'],
      comments: ['api', 'Comments', 1, 0, 'threads on canvas'],
    },
    edges: [
      ['designers', 'edge', 'changes', { dir: 'both', animated: true, flowSpeed: 'fast' }],
      ['edge', 'mp', 'session'],
      ['mp', 'files', 'may edit?', { sides: 'bt', patterns: ['authenticated'] }],
      ['mp', 'journal', 'journal'],
      ['journal', 'checkpoints', 'fold'],
      ['checkpoints', 'renderer', 'render', { sides: 'bt', style: 'dashed' }],
      ['designers', 'comments', 'comment', { sides: 'tl' }],
    ],
    boxes: [['Live session per file', 'purple', ['mp', 'journal']]],
    notes: [
      [['Conflicts resolve per property:', 'two people moving one rectangle → last write wins.'], 'purple'],
    ],
  },
  {
    slug: 'offline-first-mobile-sync',
    title: 'Offline-first mobile sync',
    description:
      'A mobile app that works fully offline against a local database, queues changes in an outbox and syncs deltas with the server using versions and conflict rules.',
    blurb:
      'Field workers open the app in basements and on trains: it must read and write without a network and catch up silently later. The app keeps a local SQLite replica and records each change in a local outbox. When connectivity returns, the sync engine pushes the outbox with client-generated ids and pulls everything after its last checkpoint. The server applies changes idempotently, resolves conflicts with per-record version numbers and domain rules, and sends a quiet push when new data is waiting.',
    patterns: [
      ['Local-first storage', 'Reads and writes always hit the on-device database first.'],
      ['Client outbox', 'Local changes queue durably until the server acknowledges them.'],
      ['Delta sync by checkpoint', 'Clients pull only rows changed since their last checkpoint.'],
      ['Client-generated ids', 'UUIDs made offline never collide and make pushes idempotent.'],
      ['Version-based conflicts', 'A stale version triggers the domain merge rule, not a blind overwrite.'],
    ],
    name: 'Offline first — sync when you can',
    purpose:
      'Let the app read and write everything without a network, then reconcile every offline change with the server exactly once and without silently overwriting anyone.',
    nodes: {
      app: ['mobile', 'Field app', 0, 1, 'UI reads local only'],
      local: ['database', 'Local SQLite', 0, 2, 'replica + outbox'],
      engine: ['sdk', 'Sync engine', 1, 1, 'push outbox, pull deltas', {
        notes: 'Pushes queued changes with their client ids, then pulls rows changed after its checkpoint; safe to rerun at any time.',
      }],
      api: ['api', 'Sync API', 2, 1, 'idempotent by change id', { patterns: ['stateless'] }],
      resolver: ['server', 'Conflict rules', 3, 1, 'version check, merge'],
      db: ['database', 'Server DB', 4, 1, 'rows with version, seq'],
      changes: ['stream', 'Change feed', 4, 2, 'seq-ordered'],
      notify: ['push', 'Silent push', 2, 2, 'new data waiting'],
    },
    edges: [
      ['app', 'local', 'read/write', { dir: 'both' }],
      ['app', 'engine', 'online'],
      ['engine', 'api', 'push/pull', { dir: 'both', patterns: ['retry', 'idempotent'] }],
      ['api', 'resolver', 'apply'],
      ['resolver', 'db', 'commit'],
      ['db', 'changes', 'seq'],
      ['changes', 'notify', 'fan out', { sides: 'lr', style: 'dashed' }],
      ['notify', 'engine', 'wake', { sides: 'lb', style: 'dashed' }],
    ],
    boxes: [['On the device', 'blue', ['app', 'local', 'engine']]],
    notes: [
      [['Offline is the normal case:', 'the network only moves the outbox and the deltas.'], 'blue'],
    ],
  },
];
