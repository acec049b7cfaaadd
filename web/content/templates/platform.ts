import type { TemplateSource } from '../authoring';

export const PLATFORM: TemplateSource[] = [
  {
    slug: 'api-platform',
    title: 'Public API platform with keys and quotas',
    description:
      'A public API platform: developer portal and keys, an edge gateway enforcing authentication, quotas and rate limits, usage metering for billing, and versioned backends.',
    blurb:
      'Opening an API to outside developers brings abuse, runaway scripts and customers who pay by the call. The platform issues keys and OAuth clients from a developer portal, and every request passes an edge gateway that authenticates it, applies per-key rate limits and monthly quotas from a shared counter store, and routes it to the right version of the backend. Every call is metered into a usage stream that feeds billing and the usage dashboards developers see, and breaking changes ship as new versions.',
    patterns: [
      ['API gateway', 'Authentication, limits and routing live at one edge, not in every service.'],
      ['Token bucket limits', 'Per-key buckets in Redis allow bursts but cap the sustained rate.'],
      ['Quota metering', 'Each call is counted towards the plan quota and billed from the stream.'],
      ['Versioned routes', 'v1 and v2 are routed to separate backends until v1 retires.'],
      ['Self-service keys', 'Developers create and rotate their own keys in the portal.'],
    ],
    name: 'API platform — keys, limits, usage',
    purpose:
      'Expose the product API to outside developers safely: every call authenticated, limited per key and plan, routed to the right version and metered for billing.',
    nodes: {
      devs: ['terminal', 'Developers', 0, 1, 'API keys, OAuth apps'],
      portal: ['browser', 'Developer portal', 0, 0, 'keys, docs, usage'],
      gateway: ['gateway', 'Edge gateway', 1, 1, 'auth, limits, routing', {
        w: 170,
        patterns: ['stateless', 'autoscale'],
        notes: 'Rejects unauthenticated and over-limit calls before they reach any backend, at the edge closest to the caller.',
      }],
      identity: ['oauth', 'Identity', 1, 0, 'keys, OAuth clients'],
      limiter: ['ratelimiter', 'Limit counters', 1, 2, 'Redis token buckets'],
      v1: ['server', 'Orders API v1', 2, 0, 'sunset 2027-01'],
      v2: ['server', 'Orders API v2', 2, 1, 'current'],
      usage: ['stream', 'Usage stream', 2, 2, 'one event per call'],
      billing: ['analytics', 'Metering & billing', 3, 2, 'per plan, per month'],
    },
    edges: [
      ['devs', 'gateway', 'HTTPS', { patterns: ['authenticated'] }],
      ['portal', 'identity', 'issue key'],
      ['gateway', 'identity', 'verify', { sides: 'tb' }],
      ['gateway', 'limiter', 'take token', { sides: 'bt', patterns: ['rate-limit'] }],
      ['gateway', 'v1', '/v1', { style: 'dashed' }],
      ['gateway', 'v2', '/v2'],
      ['gateway', 'usage', 'meter', { sides: 'rl', style: 'dashed', animated: true }],
      ['usage', 'billing', 'aggregate'],
    ],
    notes: [
      [['Limits at the edge: a runaway script costs', 'one gateway check, not a backend request.'], 'blue'],
    ],
  },
  {
    slug: 'durable-workflow-fulfillment',
    title: 'Durable workflow for order fulfilment',
    description:
      'Order fulfilment as a durable workflow in the style of Temporal: payment, stock, shipping and notification steps with retries, timers and compensation.',
    blurb:
      'Fulfilling an order takes minutes to days and crosses several services, any of which can fail or time out, and hand-written state machines with queues and cron jobs lose orders in the gaps. A durable workflow engine records every step in an event history, so the workflow code survives crashes and resumes exactly where it stopped. Activities call payment, inventory and shipping with their own retry policies and timeouts, a timer waits for the carrier, and a failure after payment runs compensations in reverse.',
    patterns: [
      ['Durable execution', 'Workflow state is rebuilt from its event history after any crash.'],
      ['Saga with compensation', 'A failure after payment refunds it and releases the stock.'],
      ['Activity retry policy', 'Each activity retries with backoff up to its own deadline.'],
      ['Durable timers', 'The workflow sleeps for days waiting for delivery at no cost.'],
      ['Idempotent activities', 'The workflow and step id make every external call safe to repeat.'],
    ],
    name: 'Fulfilment — a workflow that resumes',
    purpose:
      'Carry every order from payment to delivery through failures, restarts and multi-day waits, and undo completed steps in reverse order when a later step cannot succeed.',
    nodes: {
      shop: ['server', 'Shop backend', 0, 1, 'starts one per order'],
      engine: ['orchestrator', 'Workflow engine', 1, 1, 'Temporal cluster', {
        patterns: ['replicated'],
        notes: 'Stores every step and timer in the workflow event history, so worker crashes only delay an order.',
      }],
      history: ['database', 'Event history', 1, 2, 'Cassandra, per workflow'],
      workers: ['worker', 'Workflow workers', 2, 1, 'deterministic code', { patterns: ['autoscale', 'stateless'] }],
      payment: ['payment', 'Payment', 3, 0, 'charge / refund'],
      inventory: ['server', 'Inventory', 3, 1, 'reserve / release'],
      shipping: ['external', 'Carrier API', 3, 2, 'label, tracking'],
      notify: ['email', 'Customer email', 4, 1, 'each milestone'],
    },
    edges: [
      ['shop', 'engine', 'start', { patterns: ['idempotent'] }],
      ['engine', 'history', 'events', { sides: 'bt' }],
      ['engine', 'workers', 'tasks', { dir: 'both' }],
      ['workers', 'payment', 'charge', { patterns: ['retry', 'idempotent'] }],
      ['workers', 'inventory', 'reserve', { patterns: ['retry', 'timeout'] }],
      ['workers', 'shipping', 'ship', { patterns: ['retry'] }],
      ['inventory', 'notify', 'status', { style: 'dashed' }],
      ['payment', 'notify', 'receipt', { style: 'dashed' }],
    ],
    boxes: [['Activities', 'purple', ['payment', 'inventory', 'shipping']]],
    notes: [
      [['Compensation in reverse: release stock,', 'then refund the charge.'], 'purple'],
    ],
  },
  {
    slug: 'kubernetes-microservices-reference',
    title: 'Kubernetes microservices reference',
    description:
      'A reference layout for microservices on Kubernetes: ingress, a service mesh with mTLS, stateless deployments with autoscaling, managed data stores and GitOps.',
    blurb:
      'Teams moving to Kubernetes repeat the same questions: how traffic gets in, how services find and trust each other, where state lives and how releases reach the cluster. This reference answers them: an ingress controller behind a cloud load balancer, a mesh that adds mTLS, retries and telemetry to every call, stateless deployments scaled by the horizontal autoscaler, data in managed databases and queues outside the cluster, secrets from a vault, and a GitOps controller that applies whatever the repository says.',
    patterns: [
      ['Ingress controller', 'One entry point terminates TLS and routes by host and path.'],
      ['Service mesh', 'Sidecars add mTLS, retries and metrics without code changes.'],
      ['Horizontal autoscaling', 'Deployments scale on CPU and request rate between set bounds.'],
      ['State outside the cluster', 'Databases and queues are managed services, pods stay stateless.'],
      ['GitOps', 'The cluster converges on the manifests in the repository.'],
    ],
    name: 'Kubernetes — reference layout',
    purpose:
      'Run a set of stateless microservices on Kubernetes with secure service-to-service traffic, automatic scaling, state kept in managed stores and every change applied from Git.',
    nodes: {
      users: ['users', 'Users', 0, 1, 'HTTPS'],
      lb: ['lb', 'Cloud LB', 1, 1, 'L4, static IP'],
      ingress: ['gateway', 'Ingress', 2, 1, 'NGINX, TLS'],
      web: ['container', 'Web BFF', 3, 0, 'HPA 3–30 pods', { patterns: ['autoscale', 'stateless'] }],
      orders: ['container', 'Orders', 3, 1, 'HPA 3–20 pods', { patterns: ['autoscale', 'stateless'] }],
      billing: ['container', 'Billing', 3, 2, 'HPA 2–10 pods', { patterns: ['autoscale', 'stateless'] }],
      db: ['database', 'Managed Postgres', 4, 1, 'outside the cluster', { patterns: ['replicated'] }],
      queue: ['queue', 'Managed queue', 4, 2, 'SQS / Pub/Sub'],
      secrets: ['secrets', 'Secrets', 4, 0, 'Vault via CSI'],
      gitops: ['git', 'GitOps controller', 2, 2, 'Argo CD, repo = truth', {
        notes: 'Applies whatever the repository declares and reverts manual drift, so the cluster state is always reviewable.',
      }],
    },
    edges: [
      ['users', 'lb', 'HTTPS'],
      ['lb', 'ingress', 'TLS'],
      ['ingress', 'web', 'route'],
      ['web', 'orders', 'mTLS', { patterns: ['encrypted', 'retry'] }],
      ['orders', 'billing', 'mTLS', { patterns: ['encrypted'] }],
      ['orders', 'db', 'SQL'],
      ['billing', 'queue', 'events'],
      ['web', 'secrets', 'mount', { style: 'dashed' }],
      ['gitops', 'ingress', 'sync', { sides: 'tb', style: 'dashed' }],
    ],
    boxes: [['Cluster · service mesh', 'blue', ['ingress', 'web', 'orders', 'billing', 'gitops']]],
    notes: [
      [['Pods are cattle: every byte of state', 'lives in a managed store outside.'], 'blue'],
    ],
  },
  {
    slug: 'multi-tenant-saas-data-plane',
    title: 'Multi-tenant SaaS control and data planes',
    description:
      'A SaaS split into a control plane for tenants, plans and routing and a data plane of pooled and dedicated tenant stacks, with tenant-aware auth and isolation.',
    blurb:
      'A SaaS must serve thousands of small tenants cheaply and a few large ones with dedicated resources, without any tenant seeing another data or starving the rest. The control plane onboards tenants, stores their plan and placement, and publishes routing. The data plane runs a pooled stack shared by small tenants with row-level security on a tenant id, and dedicated silo stacks for enterprise tenants. Tokens carry the tenant id, every layer enforces it, and per-tenant quotas and metering stop noisy neighbours.',
    patterns: [
      ['Control and data planes', 'Onboarding and routing are separate from request serving.'],
      ['Pool and silo', 'Small tenants share a stack; large ones get their own.'],
      ['Tenant context', 'The tenant id travels in the token and is checked at every layer.'],
      ['Row-level security', 'The pooled database filters every query by tenant id.'],
      ['Per-tenant quotas', 'Request and storage limits keep a noisy neighbour in check.'],
    ],
    name: 'SaaS — pooled and siloed tenants',
    purpose:
      'Serve every tenant from the right tier, pooled or dedicated, keep each tenant data isolated at every layer and stop any single tenant from degrading the others.',
    nodes: {
      tenants: ['users', 'Tenant users', 0, 1, 'token carries tenant id'],
      auth: ['auth', 'Tenant-aware auth', 1, 0, 'issues scoped tokens'],
      router: ['router', 'Tenant router', 1, 1, 'tenant → stack', { patterns: ['stateless'] }],
      control: ['server', 'Control plane', 2, 0, 'onboarding, plans'],
      catalog: ['database', 'Tenant catalogue', 3, 0, 'plan, tier, placement'],
      pooled: ['k8s', 'Pooled stack', 2, 1, '3 200 small tenants', { patterns: ['autoscale'] }],
      pooledDb: ['database', 'Pooled DB', 3, 1, 'row-level security', {
        notes: 'Every table has a tenant id column and a row-level security policy, so a missing filter returns nothing.',
      }],
      silo: ['k8s', 'Silo: Acme', 2, 2, 'dedicated stack'],
      siloDb: ['database', 'Acme DB', 3, 2, 'dedicated, own keys'],
      metering: ['metrics', 'Tenant metering', 4, 1, 'quotas, usage billing'],
    },
    edges: [
      ['tenants', 'auth', 'sign in', { sides: 'tl' }],
      ['tenants', 'router', 'requests'],
      ['auth', 'control', 'tenants'],
      ['control', 'catalog', 'placement'],
      ['router', 'pooled', 'small'],
      ['router', 'silo', 'Acme', { sides: 'bl' }],
      ['pooled', 'pooledDb', 'tenant_id', { patterns: ['authenticated'] }],
      ['silo', 'siloDb', ''],
      ['pooledDb', 'metering', 'usage', { style: 'dashed' }],
    ],
    boxes: [['Control plane', 'purple', ['control', 'catalog']], ['Data plane', 'blue', ['pooled', 'pooledDb', 'silo', 'siloDb']]],
    notes: [
      [['Isolation is enforced at every layer:', 'token, router, service and database.'], 'purple'],
    ],
  },
  {
    slug: 'serverless-event-backbone',
    title: 'Serverless event backbone',
    description:
      'An event-driven serverless backend: an event bus with routing rules, functions per event type, queues with dead-letter handling and a schema registry.',
    blurb:
      'Teams want to react to business events without running servers or coupling to each other. Producers publish typed events to a central bus; routing rules deliver each event type to the functions that care, through queues that buffer bursts and retry failures. Functions are small and idempotent because delivery is at least once, events that keep failing land in a dead-letter queue with an alarm and a replay tool, and an event archive lets a new consumer replay history from any point.',
    patterns: [
      ['Event bus with rules', 'Producers never know consumers; rules route by event type.'],
      ['Queue per consumer', 'Each function has its own buffer, retries and concurrency.'],
      ['Idempotent handlers', 'At-least-once delivery means every handler dedups by event id.'],
      ['Dead-letter queue', 'Events failing five times are parked with an alarm for replay.'],
      ['Event archive and replay', 'Archived events can be replayed to a new consumer.'],
    ],
    name: 'Serverless — events to functions',
    purpose:
      'Let any team react to business events with small functions that scale to zero, without coupling producers to consumers and without losing an event that fails to process.',
    nodes: {
      orders: ['lambda', 'Order API', 0, 1, 'publishes OrderPlaced'],
      bus: ['bus', 'Event bus', 1, 1, 'rules by detail-type', {
        notes: 'Producers publish once; each rule delivers matching events to its own queue, so consumers fail independently.',
      }],
      schema: ['registry', 'Schema registry', 1, 0, 'typed events'],
      archive: ['storage', 'Event archive', 1, 2, 'replay from any time'],
      emailQ: ['queue', 'Email queue', 2, 0, 'batch of 10'],
      stockQ: ['queue', 'Stock queue', 2, 1, 'FIFO per SKU'],
      emailFn: ['lambda', 'Send receipt', 3, 0, 'idempotent, 30 s'],
      stockFn: ['lambda', 'Reserve stock', 3, 1, 'concurrency 50'],
      dlq: ['dlq', 'Dead letters', 3, 2, 'alarm, replay tool', { color: 'red' }],
      table: ['nosql', 'Stock table', 4, 1, 'DynamoDB'],
    },
    edges: [
      ['orders', 'bus', 'publish', { animated: true }],
      ['bus', 'schema', 'validate', { sides: 'tb' }],
      ['bus', 'archive', 'archive', { sides: 'bt', style: 'dashed' }],
      ['bus', 'emailQ', 'rule'],
      ['bus', 'stockQ', 'rule'],
      ['emailQ', 'emailFn', 'poll', { patterns: ['batch'] }],
      ['stockQ', 'stockFn', 'poll', { patterns: ['retry', 'idempotent'] }],
      ['stockFn', 'table', 'update'],
      ['stockQ', 'dlq', 'after 5', { style: 'dashed', color: 'red' }],
    ],
    notes: [
      [['Delivery is at least once:', 'every function dedups by event id.'], 'amber'],
    ],
  },
];
