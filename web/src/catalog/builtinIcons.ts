import { BUILTIN_GLYPHS as G } from './builtinGlyphs';
import { defineIcon, type Icon } from './icon';

// Catalogue order matters: it is the order of the palette, of equal-score search hits and of the
// groups. Synonyms are tuned together with search ranking: a product name belongs to one kind only
// ("redis" finds the cache and nothing else), so check the search cases when editing them.

const C = 'Clients';
const P = 'Compute';
const D = 'Data';
const N = 'Network';
const M = 'Messaging';
const F = 'Platform';
const O = 'Observability';
const S = 'Security';
const ML = 'AI / ML';
const I = 'Integration';
const K = 'Cloud';

export const BUILTIN_ICONS: readonly Icon[] = [
  defineIcon(C, 'user', 'User', G.user, ['person', 'end-user', 'customer', 'actor']),
  defineIcon(C, 'users', 'User Group', G.users, ['team', 'group', 'audience', 'personas']),
  defineIcon(C, 'browser', 'Web App', G.browser, ['web', 'spa', 'frontend', 'react']),
  defineIcon(C, 'mobile', 'Mobile App', G.mobile, ['ios', 'android', 'phone', 'app']),
  defineIcon(C, 'desktop', 'Desktop App', G.desktop, ['electron', 'native-app', 'windows', 'macos']),
  defineIcon(C, 'iot', 'IoT Device', G.iot, ['sensor', 'device', 'embedded', 'edge-device']),
  defineIcon(C, 'terminal', 'CLI / Terminal', G.terminal, ['cli', 'shell', 'console', 'command-line']),

  defineIcon(P, 'server', 'Service', G.server, ['microservice', 'backend', 'app-server', 'ec2', 'host']),
  defineIcon(P, 'vm', 'Virtual Machine', G.vm, ['hypervisor', 'instance', 'vmware', 'compute-engine']),
  defineIcon(P, 'container', 'Container', G.container, ['docker', 'pod', 'oci']),
  defineIcon(P, 'k8s', 'Kubernetes', G.k8s, ['kubernetes', 'eks', 'gke', 'aks', 'deployment', 'cluster']),
  defineIcon(P, 'lambda', 'Function', G.lambda, ['serverless', 'faas', 'cloud-function', 'azure-function']),
  defineIcon(P, 'worker', 'Worker', G.worker, ['consumer', 'background', 'daemon', 'celery']),
  defineIcon(P, 'batch', 'Batch Job', G.batch, ['etl', 'job', 'spark', 'mapreduce']),
  defineIcon(P, 'cron', 'Scheduled Task', G.cron, ['crontab', 'timer', 'periodic', 'cronjob']),
  defineIcon(P, 'gpu', 'GPU / Accelerator', G.gpu, ['cuda', 'accelerator', 'nvidia', 'tpu']),

  defineIcon(D, 'database', 'SQL Database', G.database, ['postgres', 'mysql', 'rds', 'aurora', 'sql', 'mariadb', 'oracle', 'mssql']),
  defineIcon(D, 'nosql', 'Document DB', G.nosql, ['mongodb', 'dynamodb', 'documentdb', 'couchbase', 'firestore', 'cosmos']),
  defineIcon(D, 'keyvalue', 'Key-Value Store', G.keyvalue, ['kv', 'rocksdb', 'etcd', 'key-value']),
  defineIcon(D, 'cache', 'Cache', G.cache, ['redis', 'memcached', 'elasticache', 'hazelcast']),
  defineIcon(D, 'timeseries', 'Time-Series DB', G.timeseries, ['influxdb', 'timescale', 'tsdb', 'questdb']),
  defineIcon(D, 'graphdb', 'Graph DB', G.graphdb, ['neo4j', 'neptune', 'graph', 'cypher']),
  defineIcon(D, 'vectordb', 'Vector DB', G.vectordb, ['pinecone', 'weaviate', 'pgvector', 'qdrant']),
  defineIcon(D, 'warehouse', 'Data Warehouse', G.warehouse, ['snowflake', 'bigquery', 'redshift', 'clickhouse', 'olap']),
  defineIcon(D, 'datalake', 'Data Lake', G.datalake, ['lakehouse', 'delta-lake', 'iceberg', 'parquet']),
  defineIcon(D, 'storage', 'Object Store', G.storage, ['s3', 'blob', 'bucket', 'gcs']),
  defineIcon(D, 'filesystem', 'File System', G.filesystem, ['nfs', 'efs', 'disk', 'volume']),
  defineIcon(D, 'search', 'Search Engine', G.search, ['elasticsearch', 'opensearch', 'solr', 'algolia']),
  defineIcon(D, 'ledger', 'Ledger', G.ledger, ['qldb', 'journal', 'double-entry', 'immudb']),

  defineIcon(N, 'lb', 'Load Balancer', G.lb, ['load-balancer', 'alb', 'nginx', 'haproxy']),
  defineIcon(N, 'gateway', 'API Gateway', G.gateway, ['kong', 'apigee', 'api-gateway', 'bff', 'ingress']),
  defineIcon(N, 'dns', 'DNS', G.dns, ['route53', 'domain', 'nameserver', 'resolver']),
  defineIcon(N, 'cdn', 'CDN', G.cdn, ['cloudfront', 'fastly', 'akamai', 'cloudflare-cdn', 'edge-cache']),
  defineIcon(N, 'firewall', 'Firewall', G.firewall, ['security-group', 'acl', 'iptables', 'network-policy']),
  defineIcon(N, 'proxy', 'Proxy', G.proxy, ['reverse-proxy', 'envoy', 'squid', 'forward-proxy']),
  defineIcon(N, 'router', 'Router', G.router, ['routing', 'bgp', 'switch', 'vpc-router']),
  defineIcon(N, 'vpn', 'VPN', G.vpn, ['tunnel', 'wireguard', 'ipsec', 'tailscale']),
  defineIcon(N, 'nat', 'NAT', G.nat, ['nat-gateway', 'egress', 'address-translation']),
  defineIcon(N, 'mesh', 'Service Mesh', G.mesh, ['istio', 'linkerd', 'consul', 'sidecar']),

  defineIcon(M, 'queue', 'Queue', G.queue, ['sqs', 'rabbitmq', 'activemq', 'task-queue', 'fifo']),
  defineIcon(M, 'bus', 'Event Bus', G.bus, ['eventbridge', 'event-bus', 'esb', 'message-bus']),
  defineIcon(M, 'pubsub', 'Pub/Sub Topic', G.pubsub, ['sns', 'topic', 'fan-out', 'broadcast']),
  defineIcon(M, 'stream', 'Event Stream', G.stream, ['kafka', 'kinesis', 'pulsar', 'redpanda', 'log', 'cdc']),
  defineIcon(M, 'websocket', 'WebSocket', G.websocket, ['ws', 'socket-io', 'realtime', 'signalr']),
  defineIcon(M, 'webhook', 'Webhook', G.webhook, ['callback', 'http-callback', 'hook']),
  defineIcon(M, 'email', 'Email', G.email, ['smtp', 'sendgrid', 'ses', 'mailgun']),
  defineIcon(M, 'push', 'Push Notification', G.push, ['apns', 'fcm', 'notifications', 'onesignal']),

  defineIcon(F, 'ci', 'CI / CD', G.ci, ['jenkins', 'github-actions', 'argo', 'pipeline', 'gitlab-ci']),
  defineIcon(F, 'registry', 'Artifact Registry', G.registry, ['docker-hub', 'ecr', 'artifactory', 'npm-registry', 'images']),
  defineIcon(F, 'secrets', 'Secrets Manager', G.secrets, ['secret-store', 'credentials', 'passwords', 'secrets-manager']),
  defineIcon(F, 'config', 'Config Service', G.config, ['consul-kv', 'settings', 'parameter-store', 'configmap']),
  defineIcon(F, 'scheduler', 'Scheduler', G.scheduler, ['airflow', 'temporal', 'quartz', 'calendar']),
  defineIcon(F, 'orchestrator', 'Orchestrator', G.orchestrator, ['workflow', 'saga', 'conductor', 'step-functions']),
  defineIcon(F, 'flag', 'Feature Flags', G.flag, ['launchdarkly', 'feature-toggle', 'unleash', 'experiments']),
  defineIcon(F, 'backup', 'Backup / DR', G.backup, ['dr', 'snapshot', 'restore', 'disaster-recovery']),

  defineIcon(O, 'metrics', 'Metrics', G.metrics, ['prometheus', 'datadog', 'cloudwatch', 'grafana', 'monitoring']),
  defineIcon(O, 'logging', 'Logging', G.logging, ['elk', 'splunk', 'loki', 'logs']),
  defineIcon(O, 'tracing', 'Tracing', G.tracing, ['jaeger', 'zipkin', 'opentelemetry', 'spans', 'apm']),
  defineIcon(O, 'alerting', 'Alerting', G.alerting, ['pagerduty', 'opsgenie', 'on-call', 'alerts']),
  defineIcon(O, 'dashboard', 'Dashboard', G.dashboard, ['kibana', 'charts', 'visualization']),

  defineIcon(S, 'auth', 'Identity / Auth', G.auth, ['login', 'identity', 'sso', 'cognito']),
  defineIcon(S, 'oauth', 'OAuth / OIDC', G.oauth, ['oidc', 'jwt', 'keycloak', 'auth0']),
  defineIcon(S, 'waf', 'WAF', G.waf, ['web-application-firewall', 'owasp', 'modsecurity']),
  defineIcon(S, 'kms', 'Key Management', G.kms, ['encryption-keys', 'hsm', 'key-management', 'envelope-encryption']),
  defineIcon(S, 'cert', 'Certificates', G.cert, ['tls', 'ssl', 'x509', 'letsencrypt']),
  defineIcon(S, 'shield', 'DDoS Protection', G.shield, ['cloudflare', 'anti-ddos', 'protection']),
  defineIcon(S, 'vault', 'Vault', G.vault, ['hashicorp-vault', 'secret-vault', 'safe']),

  defineIcon(ML, 'model', 'ML Model', G.model, ['ml', 'classifier', 'sklearn', 'pytorch']),
  defineIcon(ML, 'llm', 'LLM', G.llm, ['claude', 'gpt', 'openai', 'anthropic', 'genai', 'chatbot', 'assistant']),
  defineIcon(ML, 'training', 'Training', G.training, ['fine-tuning', 'sagemaker', 'mlops', 'kubeflow']),
  defineIcon(ML, 'inference', 'Inference', G.inference, ['serving', 'predictions', 'triton', 'endpoint']),
  defineIcon(ML, 'embedding', 'Embeddings', G.embedding, ['vectors', 'rag', 'text-embedding']),

  defineIcon(I, 'api', 'REST API', G.api, ['rest', 'http-api', 'endpoint', 'openapi', 'swagger']),
  defineIcon(I, 'graphql', 'GraphQL', G.graphql, ['apollo', 'schema', 'hasura', 'gql']),
  defineIcon(I, 'grpc', 'gRPC', G.grpc, ['protobuf', 'rpc', 'http2']),
  defineIcon(I, 'sdk', 'SDK / Library', G.sdk, ['library', 'client-library', 'toolkit']),
  defineIcon(I, 'external', '3rd-Party Service', G.external, ['vendor', 'saas', 'partner', 'external-api', 'third-party']),
  defineIcon(I, 'payment', 'Payment Gateway', G.payment, ['stripe', 'paypal', 'billing', 'card', 'adyen']),
  defineIcon(I, 'geo', 'Geo / Maps', G.geo, ['maps', 'geocoding', 'location', 'mapbox']),
  defineIcon(I, 'analytics', 'Analytics', G.analytics, ['mixpanel', 'amplitude', 'segment', 'posthog']),

  defineIcon(K, 'cloud', 'Cloud', G.cloud, ['aws', 'azure', 'gcp', 'provider']),
  defineIcon(K, 'region', 'Region', G.region, ['multi-region', 'geography', 'us-east-1']),
  defineIcon(K, 'zone', 'Availability Zone', G.zone, ['az', 'availability-zone', 'fault-domain']),
  defineIcon(K, 'edge', 'Edge Location', G.edge, ['pop', 'edge-location', 'point-of-presence', 'edge-compute']),
  defineIcon(K, 'onprem', 'On-Premises', G.onprem, ['datacenter', 'on-premises', 'colo', 'private-cloud']),
  defineIcon(K, 'rack', 'Server Rack', G.rack, ['bare-metal', 'hardware', 'cabinet', 'servers']),

  defineIcon(C, 'tv', 'Smart TV / OTT', G.tv, ['ott', 'smart-tv', 'roku', 'set-top-box']),
  defineIcon(C, 'watch', 'Wearable', G.watch, ['smartwatch', 'fitness-tracker', 'wearos', 'apple-watch']),
  defineIcon(C, 'kiosk', 'Kiosk / POS', G.kiosk, ['pos', 'point-of-sale', 'self-service', 'till']),
  defineIcon(C, 'partnerapi', 'Partner System', G.partnerapi, ['b2b', 'partner', 'third-party-client']),

  defineIcon(P, 'monolith', 'Monolith', G.monolith, ['legacy-app', 'rails', 'django', 'modular-monolith']),
  defineIcon(P, 'mainframe', 'Mainframe / Legacy', G.mainframe, ['cobol', 'legacy', 'as400', 'zos']),
  defineIcon(P, 'spark', 'Data Processing', G.spark, ['spark', 'flink', 'databricks', 'distributed-compute']),
  defineIcon(P, 'bff', 'BFF / Edge Service', G.bff, ['backend-for-frontend', 'edge-service', 'aggregator']),

  defineIcon(D, 'mongodb', 'Document DB', G.mongodb, ['documentdb', 'mongo', 'couch']),
  defineIcon(D, 'columnar', 'Columnar Store', G.columnar, ['clickhouse', 'olap', 'parquet', 'druid']),
  defineIcon(D, 'featurestore', 'Feature Store', G.featurestore, ['feast', 'tecton', 'features']),

  defineIcon(M, 'mqtt', 'MQTT Broker', G.mqtt, ['mosquitto', 'iot-broker', 'emqx', 'hivemq']),
  defineIcon(M, 'sms', 'SMS Gateway', G.sms, ['twilio', 'text-message', 'otp']),
  defineIcon(M, 'dlq', 'Dead-Letter Queue', G.dlq, ['dead-letter', 'poison-queue', 'dlq']),

  defineIcon(N, 'servicediscovery', 'Service Discovery', G.servicediscovery, ['consul', 'eureka', 'dns-sd']),
  defineIcon(N, 'tunnel', 'Tunnel / Relay', G.tunnel, ['ngrok', 'cloudflared', 'reverse-tunnel']),

  defineIcon(F, 'git', 'Source Control', G.git, ['github', 'gitlab', 'repository', 'bitbucket']),
  defineIcon(F, 'iac', 'Infra as Code', G.iac, ['terraform', 'pulumi', 'cloudformation', 'ansible']),
  defineIcon(F, 'artifact', 'Artifact Store', G.artifact, ['nexus', 'artifactory', 'packages', 'registry-artifacts']),

  defineIcon(O, 'apm', 'APM / Profiler', G.apm, ['profiling', 'datadog', 'newrelic', 'apm']),
  defineIcon(O, 'statuspage', 'Status Page', G.statuspage, ['uptime', 'status', 'incident-page', 'health-page']),

  defineIcon(S, 'ratelimiter', 'Rate Limiter', G.ratelimiter, ['throttle', 'rate-limit', 'quota', 'token-bucket']),
  defineIcon(S, 'audit', 'Audit Log', G.audit, ['audit-trail', 'compliance', 'event-log', 'siem']),

  defineIcon('AI', 'agent', 'AI Agent', G.agent, ['autonomous', 'assistant', 'bot', 'copilot']),

  defineIcon(I, 'erp', 'ERP / CRM', G.erp, ['crm', 'salesforce', 'sap', 'hubspot']),
  defineIcon(I, 'etl', 'ETL / Pipeline', G.etl, ['pipeline', 'airflow', 'dbt', 'ingestion']),
];
