import { definePackIcons, type IconPack, type PackIconRow } from '../icon';
import { GCP_ART } from './gcp.art';

export const GCP_ROWS: readonly PackIconRow[] = [
  ['gcp.gce', 'Compute Engine', 'vm', ['gce', 'instance']],
  ['gcp.gcs', 'Cloud Storage', 'storage', ['gcs', 'bucket']],
  ['gcp.functions', 'Cloud Functions', 'lambda', ['serverless', 'gcf']],
  ['gcp.cloudsql', 'Cloud SQL', 'database', ['postgres', 'mysql']],
  ['gcp.spanner', 'Spanner', 'database', ['global-database']],
  ['gcp.bigquery', 'BigQuery', 'warehouse', ['bq', 'analytics']],
  ['gcp.pubsub', 'Pub/Sub', 'pubsub', ['topic', 'messaging']],
  ['gcp.gke', 'GKE', 'k8s', ['kubernetes-engine']],
  ['gcp.cloudrun', 'Cloud Run', 'container', ['knative', 'serverless-container']],
  ['gcp.memorystore', 'Memorystore', 'cache', ['redis']],
  ['gcp.dataflow', 'Dataflow', 'stream', ['beam', 'etl']],
  ['gcp.gclb', 'Cloud Load Balancing', 'lb', ['load-balancer']],
];

export const PACK: IconPack = {
  id: 'gcp',
  name: 'Google Cloud',
  icons: definePackIcons('Google Cloud', '0 0 24 24', GCP_ROWS, GCP_ART),
};
