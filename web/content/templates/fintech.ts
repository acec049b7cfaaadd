import type { TemplateSource } from '../authoring';

export const FINTECH: TemplateSource[] = [
  {
    slug: 'regulated-audit-privacy',
    title: 'Regulated audit trail and data privacy',
    description:
      'A compliance backbone for a regulated business: tamper-evident audit logs, PII held in an encrypted vault behind tokens, and erasure requests carried out everywhere.',
    blurb:
      'Regulators ask two things that pull against each other: keep an untouchable record of who did what, and delete a customer personal data when they ask. The design keeps personal fields only in a tokenising vault encrypted with per-customer keys, so every other system stores tokens. Every access and change is written to a hash-chained, write-once audit log. An erasure request destroys the customer key, which crypto-shreds their data in the vault and backups, while the audit log keeps only tokens.',
    patterns: [
      ['Tokenisation', 'Services store tokens; only the vault can turn them back into PII.'],
      ['Crypto-shredding', 'Deleting a per-customer key makes all their ciphertext unreadable.'],
      ['Hash-chained log', 'Each audit record includes the hash of the previous one.'],
      ['Write-once storage', 'Audit segments land in object-lock storage for seven years.'],
      ['Purpose-bound access', 'Every detokenise call states a purpose and is audited.'],
    ],
    name: 'Compliance — audit and erasure',
    purpose:
      'Keep a tamper-evident record of every access to customer data for seven years while honouring erasure requests everywhere, backups included, within thirty days.',
    nodes: {
      services: ['server', 'Business services', 0, 1, 'store tokens only'],
      vault: ['vault', 'PII vault', 1, 1, 'tokenise, detokenise', {
        color: 'purple',
        patterns: ['replicated'],
        notes: 'The only place personal fields exist in clear; every call names its purpose and is written to the audit log.',
      }],
      kms: ['kms', 'Key management', 2, 1, 'one key per customer', { patterns: ['backup'] }],
      audit: ['audit', 'Audit writer', 1, 2, 'hash-chains records'],
      worm: ['storage', 'WORM archive', 2, 2, 'object lock, 7 years'],
      verifier: ['cron', 'Chain verifier', 3, 2, 'daily hash check'],
      dsr: ['api', 'Privacy requests', 1, 0, 'export, erase'],
      customer: ['user', 'Customer', 0, 0, 'asks for erasure'],
      regulator: ['users', 'Auditors', 4, 2, 'read-only access'],
    },
    edges: [
      ['services', 'vault', 'tokens', { patterns: ['authenticated', 'encrypted'] }],
      ['vault', 'kms', 'keys'],
      ['vault', 'audit', 'access', { animated: true }],
      ['audit', 'worm', 'append'],
      ['verifier', 'worm', 'verify', { sides: 'lr' }],
      ['regulator', 'verifier', 'reports', { sides: 'lr' }],
      ['customer', 'dsr', 'erase me'],
      ['dsr', 'kms', 'shred key', { sides: 'rt', color: 'red' }],
    ],
    boxes: [['Personal data zone', 'purple', ['vault', 'kms']], ['Evidence', 'gray', ['audit', 'worm', 'verifier']]],
    notes: [
      [['Erasure = destroy the customer key.', 'Backups and archives become unreadable too.'], 'red'],
    ],
  },
  {
    slug: 'card-authorization-at-scale',
    title: 'Card authorisation at network scale',
    description:
      'An issuer processor that answers card authorisations from the network within 100 ms, with balance holds, inline fraud scoring and stand-in processing.',
    blurb:
      'A card network gives the issuer a fraction of a second to approve or decline, and a timeout means a decline at the till. The authorisation service reads the card and account from an in-memory store, scores fraud inline with a strict time budget, and places a hold on the available balance with a conditional update. If the core ledger is slow, stand-in rules approve small amounts against cached limits; clearing files arrive later and turn holds into postings.',
    patterns: [
      ['Latency budget', 'Each hop has a share of 100 ms; fraud gets 20 ms or is skipped.'],
      ['Authorisation hold', 'Approval reserves funds; clearing later posts the real amount.'],
      ['Stand-in processing', 'Cached limits approve small amounts when the core is down.'],
      ['Idempotent by STAN', 'Network retries with the same trace number return the first answer.'],
      ['Reversal handling', 'Timeouts trigger reversals so no hold is left dangling.'],
    ],
    name: 'Card auth — answer in 100 ms',
    purpose:
      'Approve or decline every card authorisation within the network time limit, never approve beyond available funds, and keep approving safely when the core ledger is slow.',
    nodes: {
      network: ['partnerapi', 'Card network', 0, 1, 'ISO 8583, 100 ms SLA'],
      switch: ['gateway', 'Network switch', 1, 1, 'parse, dedup by STAN', { patterns: ['stateless'] }],
      auth: ['server', 'Authoriser', 2, 1, 'p99 45 ms', {
        patterns: ['autoscale'],
        notes: 'Reads card and balance from memory, asks fraud within its budget, then places the hold with one conditional write.',
      }],
      cards: ['cache', 'Card & limits', 2, 0, 'in-memory, replicated'],
      fraud: ['model', 'Fraud scorer', 3, 0, 'budget 20 ms'],
      holds: ['ledger', 'Balance holds', 3, 1, 'conditional decrement', { patterns: ['replicated'] }],
      standin: ['config', 'Stand-in rules', 2, 2, 'limits when core is down', { style: 'dashed' }],
      clearing: ['batch', 'Clearing', 4, 1, 'daily files → postings'],
      core: ['mainframe', 'Core ledger', 4, 2, 'accounts of record'],
    },
    edges: [
      ['network', 'switch', 'auth req', { dir: 'both' }],
      ['switch', 'auth', 'route', { patterns: ['dedup'] }],
      ['auth', 'cards', 'card', { sides: 'tb' }],
      ['auth', 'fraud', 'score', { patterns: ['timeout', 'fallback'] }],
      ['auth', 'holds', 'hold', { patterns: ['idempotent'] }],
      ['auth', 'standin', 'core slow', { sides: 'bt', style: 'dashed' }],
      ['clearing', 'holds', 'settle', { sides: 'lr' }],
      ['clearing', 'core', 'post', { sides: 'bt' }],
    ],
    boxes: [['Real-time path, 100 ms', 'red', ['switch', 'auth', 'cards', 'fraud', 'holds']]],
    notes: [
      [['Time budget: switch 10 ms, fraud 20 ms,', 'hold 15 ms, the rest is network.'], 'red'],
    ],
  },
  {
    slug: 'digital-wallet-ledger',
    title: 'Digital wallet on a double-entry ledger',
    description:
      'A stored-value wallet built on an append-only double-entry ledger, with idempotent transfers, balance projections and daily reconciliation against the bank.',
    blurb:
      'A wallet balance that is a mutable number in a row will eventually be wrong, and nobody will know why. This wallet records every movement as a balanced double-entry journal entry in an append-only ledger, keyed by an idempotency key, so money is never created or lost and a retried transfer is recorded once. Balances are projections of the journal, kept in a cache for fast reads; top-ups and withdrawals pass through the bank gateway, and a daily job reconciles the ledger against bank statements.',
    patterns: [
      ['Double-entry bookkeeping', 'Each transfer debits one account and credits another by the same amount.'],
      ['Append-only journal', 'Entries are never updated; corrections are new reversing entries.'],
      ['Idempotent transfers', 'The transfer key makes a retried request a no-op.'],
      ['Balance projection', 'Balances are derived from entries and cached for reads.'],
      ['Reconciliation', 'Bank statements are matched against ledger entries every day.'],
    ],
    name: 'Wallet — every cent accounted',
    purpose:
      'Move money between wallets so that every transfer balances, none is applied twice, every balance can be explained entry by entry and the ledger matches the bank daily.',
    nodes: {
      app: ['mobile', 'Wallet app', 0, 1, 'send, top up, cash out'],
      api: ['api', 'Wallet API', 1, 1, 'Idempotency-Key required', { patterns: ['stateless'] }],
      transfers: ['server', 'Transfer service', 2, 1, 'builds balanced entries', {
        notes: 'Builds a journal entry whose debits and credits sum to zero and writes it once under its idempotency key.',
      }],
      ledger: ['ledger', 'Journal', 3, 1, 'append-only, serialisable', { patterns: ['replicated', 'backup'] }],
      balances: ['cache', 'Balances', 3, 0, 'projection, read model'],
      bank: ['external', 'Bank gateway', 2, 2, 'ACH, card top-ups'],
      recon: ['cron', 'Reconciliation', 4, 2, 'daily vs statements'],
      limits: ['config', 'Limits & KYC', 2, 0, 'tiers, daily caps'],
    },
    edges: [
      ['app', 'api', 'transfer', { patterns: ['retry', 'idempotent'] }],
      ['api', 'transfers', 'command'],
      ['transfers', 'limits', 'allowed?', { sides: 'tb' }],
      ['transfers', 'ledger', 'post'],
      ['ledger', 'balances', 'project', { sides: 'tb', animated: true }],
      ['transfers', 'bank', 'payout', { sides: 'bt', patterns: ['timeout'] }],
      ['recon', 'ledger', 'match', { sides: 'tb' }],
      ['recon', 'bank', 'statements', { sides: 'lr', style: 'dashed' }],
    ],
    boxes: [['Money of record', 'green', ['ledger', 'balances']]],
    notes: [
      [['Balances are derived, never written:', 'sum the journal and you get the same number.'], 'green'],
    ],
  },
  {
    slug: 'payment-gateway-integration',
    title: 'Payment gateway integration with webhooks',
    description:
      'A merchant backend integrating a payment provider with payment intents, idempotent API calls, signed webhooks, an event inbox and refund handling.',
    blurb:
      'Integrating a payment provider looks simple until a webhook arrives twice, out of order, or before your own API call has returned. The backend creates a payment intent with an idempotency key and stores it locally first. The provider reports the outcome through signed webhooks, which are verified, written to an inbox table and processed by a worker that moves the order state forward only along valid transitions, so duplicates and reordering are harmless. A poller catches intents whose webhook never came.',
    patterns: [
      ['Payment intent', 'The payment is created once, then confirmed by the customer.'],
      ['Idempotent API calls', 'Every provider call carries a key derived from the order.'],
      ['Webhook inbox', 'Verified events are stored first and processed asynchronously.'],
      ['Signature verification', 'Webhooks without a valid HMAC signature are rejected.'],
      ['Reconciling poller', 'Intents without an outcome after 30 minutes are fetched.'],
    ],
    name: 'Payments — webhooks done right',
    purpose:
      'Take card payments through an external provider so that every order ends paid or failed exactly once, whatever duplicates, delays or reordering the provider webhooks show.',
    nodes: {
      checkout: ['browser', 'Checkout page', 0, 1, 'provider card element'],
      api: ['server', 'Payments API', 1, 1, 'creates intents'],
      db: ['database', 'Payments DB', 2, 1, 'intents, inbox, orders', { patterns: ['replicated'] }],
      psp: ['payment', 'Payment provider', 2, 0, 'Stripe / Adyen', { color: 'purple' }],
      webhook: ['webhook', 'Webhook receiver', 3, 0, 'verify HMAC, 200 fast', {
        notes: 'Verifies the signature, stores the raw event in the inbox and answers at once; processing happens later.',
      }],
      worker: ['worker', 'Inbox worker', 3, 1, 'valid transitions only'],
      poller: ['cron', 'Stale poller', 1, 2, 'every 10 min'],
      orders: ['queue', 'Order events', 4, 1, 'paid, failed, refunded'],
    },
    edges: [
      ['checkout', 'api', 'pay'],
      ['api', 'psp', 'intent', { patterns: ['idempotent', 'timeout'] }],
      ['api', 'db', 'store'],
      ['psp', 'webhook', 'events', { style: 'dashed' }],
      ['webhook', 'db', 'inbox', { patterns: ['dedup'] }],
      ['db', 'worker', 'claim'],
      ['worker', 'orders', 'emit'],
      ['poller', 'api', 're-fetch', { sides: 'tb', style: 'dashed' }],
      ['poller', 'db', 'stale', { sides: 'rb' }],
    ],
    boxes: [['Merchant backend', 'blue', ['api', 'db', 'worker', 'webhook']]],
    notes: [
      [['Webhooks come twice, late or out of order:', 'the inbox and the state machine absorb all three.'], 'blue'],
    ],
  },
  {
    slug: 'fraud-detection-pipeline',
    title: 'Real-time fraud detection pipeline',
    description:
      'A fraud pipeline scoring every payment in real time with streaming velocity features, a rules engine, an ML model and a case queue for human analysts.',
    blurb:
      'Fraudsters move fast: a stolen card is tested with tiny payments and then drained within minutes. Every payment event is enriched with streaming velocity features such as attempts per card per minute and new devices per account, then scored by fast rules and a gradient-boosted model inside the payment flow. High scores block, grey scores step up authentication or go to an analyst queue, and analyst decisions flow back as labels that retrain the model every week.',
    patterns: [
      ['Streaming features', 'Velocity counters are updated per event in sliding windows.'],
      ['Rules plus model', 'Hard rules catch known patterns, the model scores the rest.'],
      ['Decision bands', 'Allow, step up, review or block by score and amount.'],
      ['Human in the loop', 'Analysts review the grey zone and their verdicts become labels.'],
      ['Shadow scoring', 'New models score live traffic silently before they decide.'],
    ],
    name: 'Fraud — score every payment live',
    purpose:
      'Score every payment for fraud before it is approved, block the clear cases within 50 ms, send the unclear ones to analysts and learn from their decisions.',
    nodes: {
      payments: ['server', 'Payment service', 0, 1, 'asks before approving'],
      events: ['stream', 'Payment events', 1, 2, 'Kafka'],
      features: ['spark', 'Velocity features', 2, 2, 'Flink, sliding windows'],
      store: ['featurestore', 'Feature store', 3, 2, 'online, per card/device'],
      scorer: ['server', 'Decision service', 1, 1, 'rules + model, 50 ms', {
        patterns: ['autoscale'],
        notes: 'Runs the hard rules first and the model second, and returns allow, step-up, review or block within 50 ms.',
      }],
      model: ['inference', 'Fraud model', 2, 1, 'GBDT, shadow v2'],
      cases: ['queue', 'Review queue', 2, 0, 'grey-zone cases'],
      analysts: ['users', 'Analysts', 3, 0, 'confirm or clear'],
      labels: ['datalake', 'Labels & history', 4, 1, 'weekly retraining'],
    },
    edges: [
      ['payments', 'scorer', 'score?', { patterns: ['timeout', 'fallback'] }],
      ['payments', 'events', 'event', { sides: 'br', animated: true }],
      ['events', 'features', 'consume'],
      ['features', 'store', 'update'],
      ['scorer', 'model', 'predict'],
      ['model', 'store', 'features', { sides: 'rt' }],
      ['scorer', 'cases', 'review', { sides: 'tl' }],
      ['cases', 'analysts', 'assign'],
      ['analysts', 'labels', 'verdicts', { style: 'dashed' }],
    ],
    boxes: [['Inline decision', 'red', ['scorer', 'model']]],
    notes: [
      [['Bands: < 0.2 allow · 0.2–0.6 step up ·', '0.6–0.9 review · > 0.9 block.'], 'red'],
    ],
  },
  {
    slug: 'trading-order-book',
    title: 'Exchange matching engine and order book',
    description:
      'A low-latency exchange core: a sequencer totally orders incoming orders, a single-threaded matching engine per instrument and market data fan-out.',
    blurb:
      'An exchange must be fair and fast: orders are matched strictly in the order they arrived, in microseconds, and every participant sees the same market. Gateways check orders and risk limits and hand them to a sequencer that stamps a global sequence number and journals them. One single-threaded matching engine per instrument applies price-time priority against its in-memory order book; because it is deterministic, a hot standby replaying the same journal is always ready, and executions are published to market data and clearing.',
    patterns: [
      ['Sequencer', 'Every order gets one global sequence number before matching.'],
      ['Single-writer engine', 'One thread per instrument owns the book: no locks, no races.'],
      ['Deterministic replay', 'The standby replays the journal and reaches the same book.'],
      ['Pre-trade risk checks', 'Gateways reject orders beyond position or price limits.'],
      ['Multicast market data', 'Book updates go to all subscribers at the same moment.'],
    ],
    name: 'Exchange — fair, ordered matching',
    purpose:
      'Match every order strictly in arrival order with price-time priority in microseconds, survive the loss of the matching engine without losing an order, and show all participants one market.',
    nodes: {
      traders: ['users', 'Members', 0, 1, 'FIX / binary protocol'],
      gateway: ['gateway', 'Order gateways', 1, 1, 'auth, pre-trade risk', { patterns: ['stateless'] }],
      sequencer: ['server', 'Sequencer', 2, 1, 'global sequence, journal', {
        color: 'blue',
        notes: 'Gives every order one global sequence number and journals it, so primary and standby see identical input.',
      }],
      journal: ['filesystem', 'Journal', 2, 2, 'replicated, fsync'],
      engine: ['server', 'Matching engine', 3, 1, 'single thread, 5 µs', { color: 'green' }],
      standby: ['server', 'Hot standby', 3, 2, 'replays journal', { style: 'dashed', patterns: ['standby'] }],
      marketData: ['pubsub', 'Market data', 4, 1, 'multicast, L2 book'],
      clearing: ['ledger', 'Clearing', 4, 0, 'trades → positions'],
    },
    edges: [
      ['traders', 'gateway', 'orders', { dir: 'both' }],
      ['gateway', 'sequencer', 'checked'],
      ['sequencer', 'journal', 'journal', { patterns: ['ordered'] }],
      ['sequencer', 'engine', 'in order', { animated: true, flowSpeed: 'fast', patterns: ['ordered'] }],
      ['journal', 'standby', 'replay', { style: 'dashed' }],
      ['engine', 'marketData', 'updates'],
      ['engine', 'clearing', 'trades'],
    ],
    boxes: [['Deterministic core', 'green', ['sequencer', 'engine', 'journal', 'standby']]],
    notes: [
      [['Same journal in, same book out:', 'the standby is always one replay away.'], 'green'],
    ],
  },
];
