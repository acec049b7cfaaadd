import type { TemplateSource } from '../authoring';

export const DATA: TemplateSource[] = [
  {
    slug: 'cdc-replication-backbone',
    title: 'Change data capture replication backbone',
    description:
      'A Debezium-style backbone that streams every committed row change from operational databases into Kafka and fans it out to search, cache, warehouse and services.',
    blurb:
      'Dual writes from application code drift: the database commits, the search index update fails, and the two disagree forever. Change data capture reads the database log instead, so every committed change is published exactly in commit order and nothing that did not commit is ever seen. Connectors write changes into compacted Kafka topics with a schema registry guarding their shape; sinks keep search, cache and the warehouse current, and a new consumer can bootstrap from a snapshot plus the log.',
    patterns: [
      ['Log-based CDC', 'Changes are read from the WAL, never from application dual writes.'],
      ['Compacted topics', 'The latest row version per key is kept, so consumers can rebuild state.'],
      ['Schema registry', 'Producers cannot publish a change that breaks existing consumers.'],
      ['Idempotent sinks', 'Sinks upsert by primary key, so a redelivered change is harmless.'],
      ['Snapshot then stream', 'New consumers load a snapshot and continue from its log position.'],
    ],
    name: 'CDC — one log, many views',
    purpose:
      'Propagate every committed change of the operational databases, in commit order and without dual writes, to every downstream store that needs it within seconds.',
    nodes: {
      app: ['server', 'Order service', 0, 1, 'writes only its DB'],
      oltp: ['database', 'Orders Postgres', 1, 1, 'logical replication slot'],
      connect: ['etl', 'CDC connectors', 2, 1, 'Debezium on Connect', {
        notes: 'Reads the write-ahead log through a replication slot, so only committed changes leave the database, in commit order.',
      }],
      registry: ['registry', 'Schema registry', 2, 0, 'Avro, backward compatible'],
      kafka: ['stream', 'Change topics', 3, 1, 'Kafka, compacted', { patterns: ['replicated'] }],
      search: ['search', 'Search index', 4, 0, 'Elasticsearch upserts'],
      cache: ['cache', 'Read cache', 4, 1, 'Redis, invalidate by key'],
      lake: ['datalake', 'Lakehouse', 4, 2, 'Iceberg, hourly merge'],
      dlq: ['dlq', 'Poison changes', 3, 2, 'parked for replay'],
    },
    edges: [
      ['app', 'oltp', 'commit'],
      ['oltp', 'connect', 'WAL', { animated: true }],
      ['connect', 'registry', 'schemas', { sides: 'tb' }],
      ['connect', 'kafka', 'publish', { patterns: ['ordered'] }],
      ['kafka', 'search', 'sink', { patterns: ['idempotent'] }],
      ['kafka', 'cache', 'sink'],
      ['kafka', 'lake', 'sink', { patterns: ['batch'] }],
      ['kafka', 'dlq', 'rejects', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Consumers', 'green', ['search', 'cache', 'lake']]],
    notes: [
      [['No dual writes: the service commits once,', 'the log tells everyone else.'], 'blue'],
    ],
  },
  {
    slug: 'clickstream-personalization',
    title: 'Clickstream to real-time personalisation',
    description:
      'A pipeline that turns page views and clicks into fresh user features within seconds and serves personalised recommendations from an online feature store.',
    blurb:
      'Recommendations go stale quickly: what a shopper viewed in the last five minutes matters more than last month. Browser and app events are collected by a lightweight beacon endpoint into a stream, a stream processor sessionises them and updates user features in an online store, and the recommender reads those features together with batch-trained embeddings at request time. The same events land in the lake, where nightly training keeps the model and the offline features consistent with the online ones.',
    patterns: [
      ['Event collector', 'A thin endpoint accepts beacons and answers in microseconds.'],
      ['Sessionisation', 'Events are grouped into sessions with a 30-minute inactivity gap.'],
      ['Online feature store', 'Fresh features are read by key in single-digit milliseconds.'],
      ['Offline-online parity', 'One feature definition feeds both training and serving.'],
      ['Fallback ranking', 'Popular items are served when features or the model time out.'],
    ],
    name: 'Personalisation — clicks to picks',
    purpose:
      'Reflect what a user did in the last few minutes in the recommendations they see next, with features computed once and used identically in training and serving.',
    nodes: {
      web: ['browser', 'Web & app', 0, 1, 'beacons on view, click'],
      collector: ['api', 'Event collector', 1, 1, 'accepts and forgets', { patterns: ['stateless', 'autoscale'] }],
      events: ['stream', 'Click stream', 2, 1, 'Kafka, by user id'],
      flink: ['spark', 'Stream features', 3, 1, 'Flink, session windows'],
      online: ['featurestore', 'Online features', 4, 1, 'Redis, per user'],
      lake: ['datalake', 'Event lake', 2, 2, 'Parquet, hourly'],
      training: ['training', 'Nightly training', 3, 2, 'two-tower model'],
      recs: ['inference', 'Recommender', 4, 0, 'p99 40 ms', {
        notes: 'Reads fresh session features and user embeddings per request; falls back to popular items when either is late.',
      }],
      shopApi: ['server', 'Shop API', 3, 0, 'asks for 20 picks'],
    },
    edges: [
      ['web', 'collector', 'events', { animated: true, flowSpeed: 'fast' }],
      ['collector', 'events', 'append'],
      ['events', 'flink', 'consume'],
      ['flink', 'online', 'features'],
      ['events', 'lake', 'archive', { sides: 'bt', style: 'dashed' }],
      ['lake', 'training', 'train'],
      ['training', 'online', 'backfill', { style: 'dashed' }],
      ['shopApi', 'recs', 'rank', { patterns: ['timeout', 'fallback'] }],
      ['recs', 'online', 'features', { sides: 'bt' }],
    ],
    boxes: [['Streaming features', 'purple', ['events', 'flink', 'online']]],
    notes: [
      [['One feature definition, two paths:', 'streamed for serving, backfilled for training.'], 'purple'],
    ],
  },
  {
    slug: 'ecommerce-search-platform',
    title: 'E-commerce product search platform',
    description:
      'A product search stack with a catalogue indexing pipeline, a query service that parses, retrieves and reranks, and autocomplete and facets served at low latency.',
    blurb:
      'Shoppers judge a store by its search box: results must match intent, respect stock and price changes within minutes, and come back in a blink even on sale days. Catalogue changes flow through an indexing pipeline that enriches and denormalises products into an inverted index. The query service understands the query, retrieves candidates with BM25 and vectors, and reranks them with a learning-to-rank model, while autocomplete is served from its own small index and popular queries from a cache.',
    patterns: [
      ['Denormalised index', 'Price, stock and attributes are folded into each product document.'],
      ['Hybrid retrieval', 'Keyword and vector candidates are merged before ranking.'],
      ['Learning to rank', 'A gradient-boosted model reorders the top 200 candidates.'],
      ['Blue-green reindex', 'A full rebuild goes to a new index and an alias flips when it is ready.'],
      ['Query cache', 'The head of the query distribution is answered from Redis.'],
    ],
    name: 'Product search — fresh and fast',
    purpose:
      'Return relevant, in-stock products for any query within 100 ms, and reflect catalogue, price and stock changes in search results within a few minutes.',
    nodes: {
      shopper: ['browser', 'Search box', 0, 1, 'query, facets'],
      api: ['server', 'Query service', 1, 1, 'parse, retrieve, rerank', { patterns: ['stateless'] }],
      qcache: ['cache', 'Query cache', 1, 0, 'top 10k queries'],
      suggest: ['search', 'Autocomplete', 1, 2, 'prefix index, 10 ms'],
      index: ['search', 'Product index', 2, 1, 'OpenSearch, 12 shards', { patterns: ['sharded', 'replicated'] }],
      ltr: ['model', 'Ranker', 2, 0, 'LTR, top 200'],
      indexer: ['etl', 'Indexing pipeline', 3, 1, 'enrich, denormalise'],
      catalog: ['database', 'Catalogue DB', 4, 1, 'products, prices'],
      stock: ['stream', 'Stock updates', 4, 2, 'Kafka'],
      clicks: ['analytics', 'Search analytics', 2, 2, 'clicks, zero results'],
    },
    edges: [
      ['shopper', 'api', 'query'],
      ['api', 'qcache', 'hit?', { sides: 'tb', patterns: ['timeout'] }],
      ['api', 'suggest', 'prefix', { sides: 'bt' }],
      ['api', 'index', 'retrieve'],
      ['api', 'ltr', 'rerank', { patterns: ['timeout', 'fallback'] }],
      ['indexer', 'index', 'bulk'],
      ['catalog', 'indexer', 'changes', { animated: true }],
      ['stock', 'indexer', 'stock'],
      ['api', 'clicks', 'events', { style: 'dashed' }],
    ],
    boxes: [['Indexing', 'amber', ['indexer', 'catalog', 'stock']]],
    notes: [
      [['Reindex into a new index, then flip the alias:', 'no shopper ever sees a half-built index.'], 'amber'],
    ],
  },
  {
    slug: 'federated-data-mesh',
    title: 'Federated data mesh with data products',
    description:
      'A data mesh where domain teams publish owned data products with contracts, a self-serve platform provides storage and pipelines, and a catalogue governs access.',
    blurb:
      'A central data team becomes a bottleneck: every new source waits in its queue and nobody in it understands the domains. In a mesh each domain owns its data products, publishes them with a contract and an SLA, and builds them on a shared self-serve platform. A catalogue lists products, lineage and owners; federated governance applies the global rules, such as PII tagging and retention, as policies the platform enforces, and consumers query products through one engine without copying them.',
    patterns: [
      ['Data as a product', 'Each domain publishes datasets with an owner, a contract and an SLA.'],
      ['Self-serve platform', 'Storage, pipelines and access control come from one shared platform.'],
      ['Federated governance', 'Global policies such as PII tags are code the platform applies.'],
      ['Data contracts', 'Schema and freshness are checked before a product version is published.'],
      ['Query federation', 'Consumers join products in place through one query engine.'],
    ],
    name: 'Data mesh — domains own products',
    purpose:
      'Let each business domain publish trustworthy, discoverable data products on a shared platform, so that consumers find, trust and join them without a central bottleneck.',
    nodes: {
      ordersDomain: ['database', 'Orders domain', 0, 0, 'team-owned sources'],
      paymentsDomain: ['database', 'Payments domain', 0, 1, 'team-owned sources'],
      logisticsDomain: ['database', 'Logistics domain', 0, 2, 'team-owned sources'],
      pipelines: ['etl', 'Product pipelines', 1, 1, 'dbt + Airflow per domain'],
      contracts: ['config', 'Contract checks', 2, 0, 'schema, freshness, SLA'],
      products: ['datalake', 'Data products', 2, 1, 'Iceberg tables', { w: 170, patterns: ['replicated'] }],
      catalog: ['search', 'Data catalogue', 3, 0, 'owners, lineage, docs'],
      policy: ['auth', 'Policy engine', 3, 2, 'PII tags, row filters', {
        notes: 'Global rules such as masking personal data are enforced by the platform, not remembered by each team.',
      }],
      engine: ['warehouse', 'Query engine', 3, 1, 'Trino, federated'],
      analysts: ['users', 'Consumers', 4, 1, 'analysts, ML, apps'],
    },
    edges: [
      ['ordersDomain', 'pipelines', 'extract'],
      ['paymentsDomain', 'pipelines', 'extract'],
      ['logisticsDomain', 'pipelines', 'extract'],
      ['pipelines', 'products', 'publish'],
      ['products', 'contracts', 'validate', { sides: 'tb', patterns: ['idempotent'] }],
      ['contracts', 'catalog', 'register'],
      ['products', 'engine', 'tables'],
      ['engine', 'policy', 'authorise', { sides: 'bt', patterns: ['authenticated'] }],
      ['analysts', 'engine', 'SQL'],
      ['analysts', 'catalog', 'discover', { sides: 'tr' }],
    ],
    boxes: [
      ['Domain teams', 'blue', ['ordersDomain', 'paymentsDomain', 'logisticsDomain']],
      ['Self-serve platform', 'purple', ['pipelines', 'products', 'contracts']],
    ],
    notes: [
      [['The platform team builds roads, not datasets:', 'domains build and own their products.'], 'purple'],
    ],
  },
  {
    slug: 'htap-live-dashboards',
    title: 'HTAP live dashboards on operational data',
    description:
      'Hybrid transactional and analytical processing: a row store takes writes while a columnar replica answers live dashboard queries on the same data within a second.',
    blurb:
      'Operations teams want dashboards over data that is seconds old, but analytical scans on the primary database slow down checkouts. An HTAP design keeps the transactional row store for writes and maintains a columnar replica fed by the replication log, so aggregations run on column data while transactions stay fast. The query router sends point reads and writes to the row store and scans to the column replica, and dashboards subscribe to refreshed aggregates instead of polling.',
    patterns: [
      ['Columnar replica', 'A column store follows the row store through its replication log.'],
      ['Workload isolation', 'Scans never run on the nodes that serve transactions.'],
      ['Smart routing', 'The router picks row or column storage per query shape.'],
      ['Freshness bound', 'Dashboards show the replica lag and refuse data older than a bound.'],
    ],
    name: 'HTAP — live analytics, no ETL',
    purpose:
      'Show dashboards over operational data that is at most a second old without any analytical query slowing down the transactions that produce the data.',
    nodes: {
      pos: ['kiosk', 'Point of sale', 0, 0, '8k transactions/s'],
      ops: ['dashboard', 'Ops dashboards', 4, 1, 'refresh every 2 s'],
      router: ['proxy', 'Query router', 1, 1, 'row vs column by plan', { patterns: ['stateless'] }],
      rows: ['database', 'Row store', 2, 0, 'TiKV-style, Raft groups', { patterns: ['replicated', 'leader-elected'] }],
      log: ['stream', 'Replication log', 3, 0, 'Raft learner feed'],
      columns: ['columnar', 'Column replica', 3, 2, 'TiFlash-style, lag < 1 s', {
        notes: 'A learner replica in column format: it never votes, so analytical load cannot slow down the write quorum.',
      }],
      agg: ['server', 'Aggregate service', 4, 2, 'materialised views'],
      alerts: ['alerting', 'Threshold alerts', 4, 3, 'stock-outs, fraud spikes'],
    },
    edges: [
      ['pos', 'router', 'writes'],
      ['router', 'rows', 'OLTP', { sides: 'rl' }],
      ['rows', 'log', 'commit'],
      ['log', 'columns', 'apply', { sides: 'bt', animated: true }],
      ['router', 'columns', 'scans', { sides: 'bl' }],
      ['agg', 'columns', 'aggregate'],
      ['ops', 'agg', 'subscribe'],
      ['agg', 'alerts', 'thresholds', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['One database, two formats', 'blue', ['rows', 'log', 'columns']]],
    notes: [
      [['Transactions hit rows, scans hit columns:', 'the router keeps them apart.'], 'blue'],
    ],
  },
  {
    slug: 'lambda-architecture-warehouse',
    title: 'Lambda architecture warehouse',
    description:
      'The classic lambda architecture: an immutable master dataset recomputed by batch jobs, a speed layer for recent data, and a serving layer that merges both views.',
    blurb:
      'Exact metrics over years of history need batch recomputation, but the business also wants today numbers within seconds. Lambda keeps all raw events in an immutable master dataset, recomputes accurate batch views from it every few hours, and runs a speed layer that covers only the data the last batch has not seen. The serving layer merges the two at query time, so a bug in the fast path heals at the next batch run and history can always be recomputed from the raw log.',
    patterns: [
      ['Immutable master data', 'Raw events are appended and never updated, so every view can be rebuilt.'],
      ['Batch recomputation', 'Batch views are recomputed from scratch, which heals any drift.'],
      ['Speed layer', 'Stream jobs cover only the hours since the last batch run.'],
      ['Query-time merge', 'The serving layer adds batch and real-time views per key.'],
    ],
    name: 'Lambda — batch truth, fast layer',
    purpose:
      'Answer metric queries over all history with batch accuracy while including events from the last few seconds, and heal any error of the fast path at the next batch run.',
    nodes: {
      sources: ['server', 'Event sources', 0, 1, 'orders, views, clicks'],
      ingest: ['stream', 'Ingest log', 1, 1, 'Kafka, 7-day retention'],
      master: ['datalake', 'Master dataset', 2, 0, 'immutable, partitioned', { patterns: ['backup'] }],
      batch: ['batch', 'Batch layer', 3, 0, 'Spark, every 4 h'],
      batchViews: ['warehouse', 'Batch views', 4, 0, 'exact aggregates'],
      speed: ['spark', 'Speed layer', 2, 2, 'Flink, since last batch'],
      rtViews: ['cache', 'Real-time views', 3, 2, 'Druid, seconds old'],
      serving: ['server', 'Serving layer', 4, 1, 'merges per key', {
        notes: 'Adds the batch view and the real-time view for each key; the real-time part is dropped once a batch covers it.',
      }],
      bi: ['dashboard', 'BI dashboards', 4, 2, 'Looker'],
    },
    edges: [
      ['sources', 'ingest', 'events', { animated: true }],
      ['ingest', 'master', 'append'],
      ['master', 'batch', 'recompute'],
      ['batch', 'batchViews', 'write'],
      ['ingest', 'speed', 'stream'],
      ['speed', 'rtViews', 'update'],
      ['batchViews', 'serving', 'batch', { sides: 'bt' }],
      ['rtViews', 'serving', 'recent'],
      ['serving', 'bi', 'query', { sides: 'bt', dir: 'both' }],
    ],
    boxes: [
      ['Batch layer', 'blue', ['master', 'batch', 'batchViews']],
      ['Speed layer', 'amber', ['speed', 'rtViews']],
    ],
    notes: [
      [['A bug in the speed layer lives', 'only until the next batch run.'], 'amber'],
    ],
  },
  {
    slug: 'metrics-observability-platform',
    title: 'Metrics, logs and traces observability platform',
    description:
      'An observability platform collecting metrics, logs and traces through OpenTelemetry agents into purpose-built stores, with alerting, dashboards and SLO tracking.',
    blurb:
      'When an incident starts, engineers need metrics to see that something is wrong, traces to see where, and logs to see why, correlated by the same service and trace ids. Agents on every host collect all three signals with OpenTelemetry and ship them to a gateway that samples, buffers and routes them. Metrics go to a time-series store, logs to a log index, traces to a trace store; alerting evaluates SLO burn rates, and dashboards jump from a spike to its traces and logs.',
    patterns: [
      ['Telemetry pipeline', 'One collector gateway buffers, samples and routes all three signals.'],
      ['Tail sampling', 'Slow and failed traces are always kept; healthy ones are sampled.'],
      ['Signal correlation', 'Trace ids in logs and exemplars in metrics link the three views.'],
      ['SLO burn-rate alerts', 'Pages fire on error-budget burn, not on single thresholds.'],
      ['Buffer before storage', 'Kafka absorbs bursts so a slow store never drops telemetry.'],
    ],
    name: 'Telemetry — metrics, logs, traces',
    purpose:
      'Collect metrics, logs and traces from every service, keep them correlated by service and trace id, and page people only when a service level objective is at risk.',
    nodes: {
      services: ['k8s', 'Services', 0, 1, 'OTel SDKs'],
      agents: ['worker', 'Node agents', 1, 1, 'OTel collector daemonset'],
      gateway: ['gateway', 'Collector gateway', 2, 1, 'tail sampling, routing', { patterns: ['autoscale'] }],
      buffer: ['stream', 'Telemetry buffer', 3, 1, 'Kafka, 6 h'],
      tsdb: ['timeseries', 'Metrics store', 4, 0, 'Prometheus / Mimir'],
      logs: ['logging', 'Log index', 4, 1, 'Loki, 14-day retention'],
      traces: ['tracing', 'Trace store', 4, 2, 'Tempo, object storage'],
      alerting: ['alerting', 'Alerting', 3, 0, 'SLO burn rates'],
      oncall: ['users', 'On-call', 2, 0, 'paged on budget burn'],
      grafana: ['dashboard', 'Dashboards', 3, 2, 'metric → trace → log'],
    },
    edges: [
      ['services', 'agents', 'OTLP', { animated: true, flowSpeed: 'fast' }],
      ['agents', 'gateway', 'batches', { patterns: ['compressed'] }],
      ['gateway', 'buffer', 'route'],
      ['buffer', 'tsdb', 'metrics'],
      ['buffer', 'logs', 'logs'],
      ['buffer', 'traces', 'traces'],
      ['tsdb', 'alerting', 'rules', { sides: 'lr' }],
      ['alerting', 'oncall', 'page', { color: 'red' }],
      ['grafana', 'traces', 'query', { sides: 'rl' }],
      ['grafana', 'logs', '', { sides: 'tb' }],
    ],
    boxes: [['Signal stores', 'purple', ['tsdb', 'logs', 'traces']]],
    notes: [
      [['Keep every error and every slow trace;', 'sample the healthy ones.'], 'purple'],
      [['Page on burning error budget,', 'not on a CPU graph.'], 'red'],
    ],
  },
  {
    slug: 'realtime-analytics-kappa',
    title: 'Real-time analytics with the kappa architecture',
    description:
      'A kappa architecture where one replayable log is the source of truth and every analytical view is a stream job that can be rebuilt by replaying from the start.',
    blurb:
      'Keeping a batch and a streaming implementation of the same logic in step is expensive, and they drift. Kappa drops the batch path: the event log retains everything, every view is produced by a stream job, and changing the logic means starting a new version of the job from offset zero beside the old one. When the new view has caught up, readers switch over and the old job and table are dropped, so reprocessing uses the same code as live processing.',
    patterns: [
      ['Replayable log', 'The log keeps all events with tiered storage, so any view can be recomputed.'],
      ['Reprocess by replay', 'A new job version reads from offset zero next to the old one.'],
      ['Blue-green views', 'Readers switch tables once the new job has caught up.'],
      ['Exactly-once sinks', 'Checkpoints and transactional writes keep counts exact.'],
      ['Event time windows', 'Watermarks handle late events instead of processing time.'],
    ],
    name: 'Kappa — one log, replayable views',
    purpose:
      'Compute every analytical view from one replayable event log with a single code path, so a logic change is deployed by replaying history rather than by maintaining a batch twin.',
    nodes: {
      producers: ['server', 'Producers', 0, 1, 'apps, devices, CDC'],
      log: ['stream', 'Event log', 1, 1, 'Kafka, tiered storage', {
        w: 170,
        patterns: ['replicated'],
        notes: 'Retention is forever thanks to tiered storage: the log is the system of record, every view is derived.',
      }],
      jobV1: ['spark', 'View job v1', 2, 0, 'Flink, live'],
      jobV2: ['spark', 'View job v2', 2, 2, 'replaying from offset 0', { style: 'dashed' }],
      tableV1: ['columnar', 'Table v1', 3, 0, 'Pinot, serving'],
      tableV2: ['columnar', 'Table v2', 3, 2, 'catching up', { style: 'dashed' }],
      api: ['api', 'Analytics API', 4, 1, 'alias → current table'],
      checkpoints: ['storage', 'Checkpoints', 2, 1, 'S3, every 30 s'],
    },
    edges: [
      ['producers', 'log', 'append', { animated: true }],
      ['log', 'jobV1', 'live tail'],
      ['log', 'jobV2', 'replay', { style: 'dashed' }],
      ['jobV1', 'tableV1', 'upsert', { patterns: ['idempotent'] }],
      ['jobV2', 'tableV2', 'upsert', { style: 'dashed' }],
      ['tableV1', 'api', 'serve'],
      ['tableV2', 'api', 'switch', { style: 'dashed' }],
      ['jobV1', 'checkpoints', 'state', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Blue-green reprocessing', 'amber', ['jobV2', 'tableV2']]],
    notes: [
      [['Changing logic = start v2 from offset 0,', 'switch readers when it catches up.'], 'amber'],
    ],
  },
];
