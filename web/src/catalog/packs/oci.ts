import { definePackIcons, type IconPack, type PackIconRow } from '../icon';
import { OCI_ART } from './oci.art';

// Oracle's artwork boxes differ per icon.
export const OCI_ROWS: readonly PackIconRow[] = [
  ['oci.compute', 'Compute VM', 'vm', ['oci-compute', 'instance'], '0 0 42 42'],
  ['oci.adb', 'Autonomous DB', 'database', ['atp', 'adw', 'oracle-db'], '0 0 46 42'],
  ['oci.objectstorage', 'Object Storage', 'storage', ['bucket'], '0 0 42 42'],
  ['oci.oke', 'OKE', 'k8s', ['kubernetes'], '0 0 42 42'],
  ['oci.streaming', 'Streaming', 'stream', ['kafka-compatible'], '0 0 42 42'],
  ['oci.queue', 'Queue', 'queue', ['oci-queue'], '0 0 42.33 42'],
  ['oci.apigw', 'API Gateway', 'gateway', ['api'], '0 0 42 43.08'],
  ['oci.functions', 'Functions', 'lambda', ['fn-project', 'serverless'], '0 0 42 42'],
  ['oci.exadata', 'Exadata', 'database', ['engineered-system'], '0 0 31.7 42'],
  ['oci.mysql', 'MySQL HeatWave', 'database', ['mds', 'heatwave'], '0 0 37.13 42'],
  ['oci.nosql', 'NoSQL Database', 'nosql', ['keyvalue'], '0 0 37.8 42'],
  ['oci.lb', 'Load Balancer', 'lb', ['oci-lb'], '0 0 42.38 42'],
];

export const PACK: IconPack = {
  id: 'oci',
  name: 'Oracle Cloud',
  icons: definePackIcons('Oracle Cloud', '0 0 42 42', OCI_ROWS, OCI_ART),
};
