/** The template catalogue's fixed frame: its categories and the slugs of each, in display order. */

export interface TemplateCategory {
  id: string;
  name: string;
}

/** A distributed-systems pattern a template uses, with one line on how it uses it. */
export interface TemplatePattern {
  name: string;
  note: string;
}

/** One template in the catalogue; the keys stand in the order they are written. */
export interface TemplateEntry {
  slug: string;
  title: string;
  category: string;
  description: string;
  blurb: string;
  patterns: TemplatePattern[];
  /** The counts of the template's document. */
  nodes: number;
  edges: number;
}

/** "/templates/manifest.json": the categories in display order, then the templates grouped by them. */
export interface TemplateManifest {
  categories: readonly TemplateCategory[];
  templates: TemplateEntry[];
}

export const CATEGORIES: readonly TemplateCategory[] = [
  { id: 'product', name: 'Product backends' },
  { id: 'data', name: 'Data platforms' },
  { id: 'classics', name: 'Distributed-systems classics' },
  { id: 'collab', name: 'Collaboration & sync' },
  { id: 'fintech', name: 'Fintech' },
  { id: 'resilience', name: 'Resilience & scale' },
  { id: 'platform', name: 'Platform & infra' },
  { id: 'ai', name: 'AI systems' },
  { id: 'edge', name: 'Edge & IoT' },
];

export const SLUGS_BY_CATEGORY: Readonly<Record<string, readonly string[]>> = {
  product: [
    'chat-messaging-app',
    'checkout-no-double-charge',
    'flash-sale-survival',
    'food-delivery-platform',
    'notification-service',
    'ride-hailing-dispatch',
    'social-news-feed',
    'ticket-booking-seat-holds',
    'url-shortener-at-scale',
    'video-streaming-pipeline',
  ],
  data: [
    'cdc-replication-backbone',
    'clickstream-personalization',
    'ecommerce-search-platform',
    'federated-data-mesh',
    'htap-live-dashboards',
    'lambda-architecture-warehouse',
    'metrics-observability-platform',
    'realtime-analytics-kappa',
  ],
  classics: [
    'chain-replicated-object-store',
    'distributed-lock-service',
    'dynamo-style-kv-store',
    'global-multi-leader-db',
    'raft-config-store',
    'sharded-sql-vitess-style',
  ],
  collab: ['collaborative-doc-editor', 'multiplayer-canvas-figma-style', 'offline-first-mobile-sync'],
  fintech: [
    'regulated-audit-privacy',
    'card-authorization-at-scale',
    'digital-wallet-ledger',
    'payment-gateway-integration',
    'fraud-detection-pipeline',
    'trading-order-book',
  ],
  resilience: [
    'anatomy-of-a-safe-rpc',
    'cell-based-architecture',
    'disaster-recovery-tiers',
    'multi-region-active-active',
    'progressive-delivery',
    'strangler-fig-migration',
    'retry-storm-anti-pattern',
  ],
  platform: [
    'api-platform',
    'durable-workflow-fulfillment',
    'kubernetes-microservices-reference',
    'multi-tenant-saas-data-plane',
    'serverless-event-backbone',
  ],
  ai: ['agentic-ai-platform', 'llm-serving-gateway', 'mlops-training-serving', 'production-rag-platform'],
  edge: ['iot-fleet-telemetry'],
};

/** Every slug in catalogue order. */
export const TEMPLATE_SLUGS: readonly string[] = CATEGORIES.flatMap((c) => SLUGS_BY_CATEGORY[c.id]);

/** Both meta times of every template document. */
export const TEMPLATE_TIME = '2026-07-13T09:00:00.000Z';
/** Both meta times of every blog diagram. */
export const BLOG_TIME = '2026-07-12T09:00:00.000Z';

/** The blog's example diagrams: file name and fixed document id. */
export const BLOG_DIAGRAMS: readonly { file: string; id: string }[] = [
  { file: 'federated-query-engine', id: 'blog-federated-query-0001' },
  { file: 'hinted-handoff', id: 'blog-hinted-handoff-0001' },
  { file: 'merkle-anti-entropy', id: 'blog-merkle-0001' },
  { file: 'raft-consensus', id: 'blog-raft-0001' },
  { file: 'spire-mtls-identity', id: 'blog-spire-0001' },
];
