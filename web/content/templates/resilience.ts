import type { TemplateSource } from '../authoring';

export const RESILIENCE: TemplateSource[] = [
  {
    slug: 'anatomy-of-a-safe-rpc',
    title: 'Anatomy of a safe RPC call',
    description:
      'One service call dissected: deadline propagation, retries with jittered backoff and a budget, a circuit breaker, hedging, idempotency keys and a fallback.',
    blurb:
      'Most outages spread through ordinary calls between services: a slow dependency holds threads, naive retries multiply the load, and a non-idempotent operation runs twice. This template takes one call from a checkout service to an inventory service and puts every guard in its place. The client carries a deadline from its own caller, retries only idempotent requests with jittered backoff inside a retry budget, hedges slow reads, and trips a circuit breaker to a cached fallback, while the server sheds load once its queue is full.',
    patterns: [
      ['Deadline propagation', 'The remaining time budget travels with the request to every hop.'],
      ['Retry budget', 'Retries are capped at 10 % of requests, so they never multiply load.'],
      ['Jittered backoff', 'Randomised exponential delays stop clients retrying in lockstep.'],
      ['Circuit breaker', 'After repeated failures calls fail fast and a probe tests recovery.'],
      ['Hedged requests', 'A second read goes to another replica when the first is slow.'],
      ['Server-side load shedding', 'A full queue answers 503 at once instead of timing out later.'],
    ],
    name: 'One RPC — every guard in place',
    purpose:
      'Make one service-to-service call safe under failure: bounded in time, retried only when safe and within a budget, cut off when the callee is sick, and degraded rather than failed.',
    nodes: {
      caller: ['user', 'Caller', 0, 1, 'deadline 800 ms'],
      checkout: ['server', 'Checkout service', 1, 1, 'remaining budget 650 ms', {
        notes: 'Passes its remaining deadline on, so the inventory call never outlives the request that needs it.',
      }],
      client: ['sdk', 'Resilient client', 2, 1, 'breaker, retries, hedging', { w: 170 }],
      mesh: ['mesh', 'Sidecar proxy', 3, 1, 'mTLS, outlier ejection'],
      inventoryA: ['server', 'Inventory A', 4, 0, 'queue limit 200', { patterns: ['stateless'] }],
      inventoryB: ['server', 'Inventory B', 4, 2, 'hedge target', { patterns: ['stateless'] }],
      fallback: ['cache', 'Fallback cache', 2, 2, 'last known stock, 5 min'],
      metrics: ['metrics', 'Call metrics', 2, 0, 'latency, retries, trips'],
    },
    edges: [
      ['caller', 'checkout', 'request'],
      ['checkout', 'client', 'reserve'],
      ['client', 'mesh', 'call', { patterns: ['timeout', 'retry', 'circuit-breaker'] }],
      ['mesh', 'inventoryA', 'primary', { patterns: ['idempotent', 'load-shed'] }],
      ['mesh', 'inventoryB', 'hedge', { style: 'dashed', patterns: ['hedged'] }],
      ['client', 'fallback', 'breaker open', { sides: 'bt', style: 'dashed', patterns: ['fallback'] }],
      ['client', 'metrics', 'record', { sides: 'tb', style: 'dashed' }],
    ],
    notes: [
      [['Retry only idempotent calls, with jitter,', 'inside a 10 % budget and the caller deadline.'], 'amber'],
      [['Breaker open → cached answer now,', 'not a timeout in 30 seconds.'], 'red'],
    ],
  },
  {
    slug: 'cell-based-architecture',
    title: 'Cell-based architecture',
    description:
      'A service split into identical, isolated cells, each a full stack serving a slice of customers, behind a thin routing layer, so one bad deploy or poison request hurts one cell.',
    blurb:
      'In one big shared deployment, a bad release, a poison request or a noisy tenant takes everyone down at once. Cells are complete, independent copies of the stack that each serve a fixed set of customers; a thin router maps every customer to its cell through a cell map. Cells share nothing at run time, are deployed one at a time, and have a fixed maximum size, so the blast radius of any failure is a single cell and capacity grows by adding cells rather than enlarging them.',
    patterns: [
      ['Cell isolation', 'Cells share no databases, queues or caches at run time.'],
      ['Thin routing layer', 'The router only maps a customer to a cell; it holds no business logic.'],
      ['Blast radius limit', 'A failure or bad deploy affects one cell of many.'],
      ['Wave deployments', 'Releases go to a canary cell first, then cell by cell.'],
      ['Cell migration', 'Customers can be moved between cells to rebalance.'],
    ],
    name: 'Cells — shrink the blast radius',
    purpose:
      'Limit the damage of any failure, bad deployment or noisy customer to one small cell of the service, and grow capacity by adding cells of a tested size.',
    nodes: {
      clients: ['users', 'Customers', 0, 1, '40k tenants'],
      router: ['router', 'Cell router', 1, 1, 'tenant → cell, stateless', { patterns: ['stateless', 'multi-region'] }],
      cellMap: ['keyvalue', 'Cell map', 1, 0, 'replicated, cached'],
      api1: ['server', 'Cell 1 API', 2, 0, 'canary cell', { color: 'amber', patterns: ['canary'] }],
      db1: ['database', 'Cell 1 DB', 3, 0, 'tenants 1–4k'],
      api2: ['server', 'Cell 2 API', 2, 1, 'full stack'],
      db2: ['database', 'Cell 2 DB', 3, 1, 'tenants 4k–8k'],
      api3: ['server', 'Cell 3 API', 2, 2, 'full stack'],
      db3: ['database', 'Cell 3 DB', 3, 2, 'tenants 8k–12k'],
      deployer: ['ci', 'Wave deployer', 4, 1, 'one cell at a time', {
        notes: 'Releases go to the canary cell, bake for an hour, then roll through the other cells in waves.',
      }],
    },
    edges: [
      ['clients', 'router', 'requests'],
      ['router', 'cellMap', 'lookup', { sides: 'tb' }],
      ['router', 'api1', 'cell 1'],
      ['router', 'api2', 'cell 2'],
      ['router', 'api3', 'cell 3'],
      ['api1', 'db1', ''],
      ['api2', 'db2', ''],
      ['api3', 'db3', ''],
      ['deployer', 'db1', 'wave 1', { sides: 'tr', style: 'dashed' }],
    ],
    boxes: [
      ['Cell 1', 'amber', ['api1', 'db1']],
      ['Cell 2', 'blue', ['api2', 'db2']],
      ['Cell 3', 'blue', ['api3', 'db3']],
    ],
    notes: [
      [['A poison request can only crash its own cell:', '1 in N customers, never everyone.'], 'blue'],
    ],
  },
  {
    slug: 'disaster-recovery-tiers',
    title: 'Disaster recovery tiers by RTO and RPO',
    description:
      'Four disaster recovery strategies side by side, backup and restore, pilot light, warm standby and active-active, each matched to workloads by recovery time and data loss.',
    blurb:
      'Not every system deserves an active-active second region, and not every system can wait a day to be restored. This template sorts workloads into recovery tiers by their recovery time objective and recovery point objective. Archives are backed up and restored in hours, internal tools keep a pilot-light copy of their data, customer-facing services run a warm standby scaled down in the second region, and payments run active-active. Regular game days prove each tier meets its objectives.',
    patterns: [
      ['Backup and restore', 'Hours of RTO, a day of RPO; cheapest, for archives and reports.'],
      ['Pilot light', 'Data replicates continuously, compute is started only on failover.'],
      ['Warm standby', 'A scaled-down copy runs all the time and scales up on failover.'],
      ['Active-active', 'Both regions serve traffic; failover is a routing change.'],
      ['Game days', 'Each tier is failed over on purpose every quarter to prove its RTO.'],
    ],
    name: 'DR tiers — pay for what you need',
    purpose:
      'Give each workload the recovery time and data loss its business needs, from hours for archives to seconds for payments, and prove each tier by failing it over regularly.',
    nodes: {
      dns: ['dns', 'Global DNS', 0, 1, 'health-checked failover'],
      payPrimary: ['server', 'Payments, region A', 1, 0, 'active', { patterns: ['multi-region'] }],
      paySecondary: ['server', 'Payments, region B', 2, 0, 'active', { patterns: ['multi-region'] }],
      shopPrimary: ['server', 'Storefront A', 1, 1, 'full size'],
      shopStandby: ['server', 'Storefront B', 2, 1, 'warm, 20 % size', { patterns: ['standby'] }],
      toolsDb: ['database', 'Tools DB, region A', 1, 2, 'primary'],
      toolsReplica: ['database', 'Tools replica, B', 2, 2, 'pilot light, no compute', { style: 'dashed' }],
      vault: ['backup', 'Backup vault', 3, 2, 'daily, cross-region', {
        patterns: ['backup'],
        notes: 'Archives and reports restore from here in hours; the vault is in another account so a compromise cannot delete it.',
      }],
      reports: ['warehouse', 'Reporting', 4, 2, 'restore from backup'],
    },
    edges: [
      ['dns', 'payPrimary', 'RTO 0'],
      ['payPrimary', 'paySecondary', 'sync', { dir: 'both', animated: true }],
      ['dns', 'shopPrimary', 'RTO 10m'],
      ['shopPrimary', 'shopStandby', 'async'],
      ['toolsDb', 'toolsReplica', 'replicate'],
      ['toolsReplica', 'vault', 'snapshot', { style: 'dashed' }],
      ['vault', 'reports', 'restore', { style: 'dashed' }],
    ],
    boxes: [
      ['Active-active · RPO 0', 'red', ['payPrimary', 'paySecondary']],
      ['Warm standby · RPO 1 min', 'amber', ['shopPrimary', 'shopStandby']],
      ['Pilot light · RPO 5 min', 'blue', ['toolsDb', 'toolsReplica']],
    ],
    notes: [
      [['Backup and restore: RTO hours, RPO 24 h.', 'Good enough for reports, never for payments.'], 'gray'],
    ],
  },
  {
    slug: 'multi-region-active-active',
    title: 'Multi-region active-active service',
    description:
      'A service running in two or more regions at once, with latency-based routing, regional stacks, globally replicated data and automatic evacuation of a failing region.',
    blurb:
      'A single-region service is down when its region is, and distant users pay a latency tax on every request. Active-active runs a full stack in each region and routes each user to the nearest healthy one. Each region serves reads and writes from a globally replicated database with local write latency and conflict handling; sessions are stateless tokens so a user can be moved at any time. Health checks and a regional kill switch evacuate a failing region in minutes, and each region keeps headroom for the other region load.',
    patterns: [
      ['Latency-based routing', 'Users reach the nearest healthy region through anycast and DNS.'],
      ['Regional independence', 'Each region has its own stack and can serve alone.'],
      ['Global replication', 'Data replicates across regions with local write latency.'],
      ['Evacuation switch', 'One flag drains a region without a deploy.'],
      ['Static stability', 'Each region runs with headroom to absorb the other region load.'],
    ],
    name: 'Active-active — survive a region',
    purpose:
      'Keep the service available through the loss of a whole region, serve each user from the nearest region, and move traffic away from a failing region within minutes.',
    nodes: {
      users: ['users', 'Users worldwide', 0, 1, 'anycast + latency DNS'],
      edgeNet: ['cdn', 'Global edge', 1, 1, 'health-based steering', { patterns: ['multi-region'] }],
      lbEast: ['lb', 'LB us-east', 2, 0, 'regional'],
      appEast: ['k8s', 'App us-east', 3, 0, '60 % headroom', { patterns: ['autoscale', 'stateless'] }],
      lbWest: ['lb', 'LB eu-west', 2, 2, 'regional'],
      appWest: ['k8s', 'App eu-west', 3, 2, '60 % headroom', { patterns: ['autoscale', 'stateless'] }],
      db: ['database', 'Global database', 4, 1, 'multi-region writes', {
        w: 170,
        patterns: ['multi-region', 'replicated'],
        notes: 'Replicated across both regions with local writes; rows carry a home region to keep conflicts rare.',
      }],
      flags: ['flag', 'Evacuation switch', 1, 0, 'drain a region'],
    },
    edges: [
      ['users', 'edgeNet', 'HTTPS'],
      ['edgeNet', 'lbEast', 'nearest'],
      ['edgeNet', 'lbWest', 'nearest'],
      ['lbEast', 'appEast', ''],
      ['lbWest', 'appWest', ''],
      ['appEast', 'db', 'local rw'],
      ['appWest', 'db', 'local rw'],
      ['flags', 'edgeNet', 'weights', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Region us-east', 'blue', ['lbEast', 'appEast']], ['Region eu-west', 'green', ['lbWest', 'appWest']]],
    notes: [
      [['Each region must carry both regions load:', 'headroom is the price of active-active.'], 'blue'],
    ],
  },
  {
    slug: 'progressive-delivery',
    title: 'Progressive delivery with canaries and flags',
    description:
      'A release pipeline that ships every change to a small canary first, compares its metrics against the baseline automatically and rolls forward or back without a human.',
    blurb:
      'Big-bang releases turn every bug into an outage for everyone. Progressive delivery lets the pipeline build once and deploy the new version beside the old one, sending one per cent of traffic to it. An analysis step compares the canary error rate and latency with the baseline and widens the traffic step by step, or rolls back on its own when a metric breaks its threshold. Feature flags separate deploying code from releasing features, so risky behaviour can be turned off in seconds.',
    patterns: [
      ['Canary release', 'The new version takes 1 %, then 10 %, 50 % and 100 % of traffic.'],
      ['Automated analysis', 'Canary metrics are compared with the baseline at every step.'],
      ['Automatic rollback', 'A failed comparison shifts all traffic back without a human.'],
      ['Feature flags', 'Code ships dark and features are released per segment.'],
      ['Immutable artifacts', 'The exact image that passed tests is the one promoted.'],
    ],
    name: 'Progressive delivery — 1 % first',
    purpose:
      'Release every change to a small share of users first, let metrics decide whether it goes further, and undo a bad release within minutes without waking anyone.',
    nodes: {
      git: ['git', 'Repository', 0, 1, 'merge to main'],
      ci: ['ci', 'CI pipeline', 1, 1, 'build, test, sign'],
      registry: ['registry', 'Image registry', 1, 0, 'immutable tags'],
      rollout: ['orchestrator', 'Rollout controller', 2, 1, '1 → 10 → 50 → 100 %', {
        w: 170,
        notes: 'Moves traffic to the canary step by step and rolls back on its own when the analysis fails.',
      }],
      mesh: ['mesh', 'Traffic split', 3, 1, 'weighted routes'],
      stable: ['k8s', 'Stable v41', 4, 0, '99 % of traffic'],
      canary: ['k8s', 'Canary v42', 4, 2, '1 % of traffic', { color: 'amber', patterns: ['canary'] }],
      analysis: ['metrics', 'Canary analysis', 2, 2, 'errors, p99 vs baseline'],
      flags: ['flag', 'Feature flags', 3, 0, 'per segment release'],
    },
    edges: [
      ['git', 'ci', 'push'],
      ['ci', 'registry', 'image', { sides: 'tb' }],
      ['ci', 'rollout', 'deploy'],
      ['rollout', 'mesh', 'weights'],
      ['mesh', 'stable', '99 %'],
      ['mesh', 'canary', '1 %', { animated: true }],
      ['canary', 'analysis', 'metrics', { sides: 'lr', style: 'dashed' }],
      ['analysis', 'rollout', 'verdict', { sides: 'tb' }],
      ['flags', 'stable', 'toggles', { style: 'dashed' }],
    ],
    boxes: [['Production', 'green', ['stable', 'canary']]],
    notes: [
      [['Deploy is not release:', 'flags decide who sees the feature.'], 'green'],
    ],
  },
  {
    slug: 'strangler-fig-migration',
    title: 'Strangler fig migration off a monolith',
    description:
      'Incremental migration from a monolith to services: a routing facade sends one capability at a time to new services while the monolith keeps serving the rest.',
    blurb:
      'Rewriting a monolith in one go stops feature work for a year and usually fails at the cut-over. The strangler fig approach puts a routing facade in front of the monolith and moves one capability at a time: the new service is built beside it, data is synchronised through change data capture, traffic is shifted route by route behind a flag, and the old code path is deleted only when the new one has carried production for weeks. An anti-corruption layer keeps the legacy model out of the new services.',
    patterns: [
      ['Routing facade', 'One proxy decides per route whether the monolith or a service answers.'],
      ['Incremental cut-over', 'Routes move one by one behind flags and can move back.'],
      ['Change data capture sync', 'The new service data is kept in step with the monolith tables.'],
      ['Anti-corruption layer', 'Translates legacy concepts so they do not leak into new code.'],
      ['Parallel run', 'Both paths answer for a while and their results are compared.'],
    ],
    name: 'Strangler fig — route by route',
    purpose:
      'Move capabilities out of a monolith one at a time while it keeps serving production, with every step reversible and no big-bang cut-over.',
    nodes: {
      clients: ['browser', 'Clients', 0, 1, 'unchanged URLs'],
      facade: ['proxy', 'Routing facade', 1, 1, 'route table + flags', {
        notes: 'Decides per route who answers; moving a route back to the monolith is a flag flip, not a deploy.',
      }],
      monolith: ['monolith', 'Legacy monolith', 2, 0, 'still serves 70 %'],
      legacyDb: ['database', 'Legacy DB', 3, 0, 'shared schema'],
      catalog: ['server', 'Catalogue service', 2, 2, 'migrated, 100 %', { color: 'green' }],
      catalogDb: ['database', 'Catalogue DB', 3, 2, 'own schema'],
      cdc: ['etl', 'CDC sync', 3, 1, 'legacy → new tables'],
      acl: ['server', 'Anti-corruption layer', 4, 1, 'translates models', { w: 190 }],
      flags: ['flag', 'Route flags', 1, 0, 'per route, per %'],
    },
    edges: [
      ['clients', 'facade', 'HTTP'],
      ['facade', 'monolith', 'legacy routes'],
      ['facade', 'catalog', '/catalog/*', { color: 'green' }],
      ['monolith', 'legacyDb', ''],
      ['catalog', 'catalogDb', ''],
      ['legacyDb', 'cdc', 'changes', { sides: 'bt', animated: true }],
      ['cdc', 'catalogDb', 'sync', { sides: 'bt' }],
      ['acl', 'legacyDb', 'legacy calls', { sides: 'tr', style: 'dashed' }],
      ['flags', 'facade', 'routes', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Legacy', 'gray', ['monolith', 'legacyDb']], ['New services', 'green', ['catalog', 'catalogDb']]],
    notes: [
      [['Delete the old path only after the new one', 'has carried production for weeks.'], 'green'],
    ],
  },
  {
    slug: 'retry-storm-anti-pattern',
    title: 'Retry storm anti-pattern and its fixes',
    description:
      'How retries at every layer multiply one slow database into a full outage, drawn as the failing design, with the budgets, backoff and breakers that stop the storm.',
    blurb:
      'Retries look like resilience, but when every layer retries three times a single slow database sees eighty-one times the load and never recovers. This template shows the storm as it happens: an edge, an API, a service and a data client each retrying on their own timers, with synchronised waves of traffic. The notes mark the cure: retry at one layer only, use jittered exponential backoff inside a retry budget, propagate deadlines so abandoned work stops, and add a breaker and load shedding in front of the database.',
    patterns: [
      ['Retry amplification', 'Three retries at four layers turn one call into 81.'],
      ['Single retry layer', 'Only the layer closest to the failure retries; the others pass errors up.'],
      ['Retry budget', 'Retries are limited to a small share of traffic per client.'],
      ['Jitter', 'Random delays break up synchronised waves of retries.'],
      ['Load shedding', 'The database proxy rejects excess work quickly so it can recover.'],
    ],
    name: 'Retry storm — 1 slow call, 81×',
    purpose:
      'Show how uncoordinated retries at every layer turn one slow dependency into a total outage, and where budgets, jitter, deadlines and breakers belong to prevent it.',
    nodes: {
      users: ['users', 'Users', 0, 1, 'refresh on error'],
      edge: ['gateway', 'Edge proxy', 1, 1, 'retries 3×', { color: 'red' }],
      api: ['server', 'API', 2, 1, 'retries 3×', { color: 'red' }],
      svc: ['server', 'Order service', 3, 1, 'retries 3×', { color: 'red' }],
      db: ['database', 'Orders DB', 4, 1, 'slow: p99 4 s', {
        color: 'red',
        notes: 'One slow query plan made it slow; the retries above made it unrecoverable by multiplying its load 81 times.',
      }],
      dbProxy: ['proxy', 'DB proxy', 4, 2, 'fix: shed, cap queue', { style: 'dashed', color: 'green' }],
      budget: ['config', 'Retry budget', 2, 0, 'fix: 10 % retries max', { style: 'dashed', color: 'green' }],
      dash: ['dashboard', 'Load graph', 3, 2, '81× at the database'],
    },
    edges: [
      ['users', 'edge', '3 calls', { color: 'red', patterns: ['retry'] }],
      ['edge', 'api', '9 calls', { color: 'red', patterns: ['retry'] }],
      ['api', 'svc', '27 calls', { color: 'red', patterns: ['retry'] }],
      ['svc', 'db', '81 calls', { color: 'red', animated: true, flowSpeed: 'fast', patterns: ['retry'] }],
      ['budget', 'api', 'caps', { style: 'dashed', color: 'green' }],
      ['dbProxy', 'db', 'sheds', { style: 'dashed', color: 'green', patterns: ['load-shed'] }],
      ['dash', 'db', 'watch', { sides: 'rl', style: 'dashed' }],
    ],
    notes: [
      [['Fix: retry at one layer only, with jittered backoff,', 'a budget, deadlines and a breaker.'], 'green'],
      [['Three retries at four layers:', '3 × 3 × 3 × 3 = 81 calls per click.'], 'red'],
    ],
  },
];
