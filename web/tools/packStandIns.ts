// Full-colour stand-ins for the cloud pack icons, drawn in each vendor's manner (AWS square tiles
// coloured by service family, Azure rounded tiles, Google Cloud hexagons, Oracle red tiles) with one
// of our outline glyphs in white. They are used wherever no vendor artwork file is present.
// Flat colours only: a gradient would need an id, and ids shared by repeated inline copies stop
// resolving when the first copy sits in a hidden subtree.

import { BUILTIN_GLYPHS } from '../src/catalog/builtinGlyphs';
import { parseViewBox } from './packSvg';

export interface StandInStyle {
  /** Main colour and the darker shade used for depth. */
  color: readonly [string, string];
  /** The outline glyph drawn on the tile. */
  glyph: string;
}

const AWS_COMPUTE = ['#ED7100', '#C8511B'] as const;
const AWS_STORAGE = ['#7AA116', '#3F8624'] as const;
const AWS_DATABASE = ['#527FFF', '#2E27AD'] as const;
const AWS_INTEGRATION = ['#FF4F8B', '#B0084D'] as const;
const AWS_NETWORK = ['#A166FF', '#4D27A8'] as const;
const AZURE_BLUE = ['#1490DF', '#0063B1'] as const;
const GCP_BLUE = ['#4285F4', '#3367D6'] as const;
const OCI_RED = ['#C74634', '#8F3226'] as const;

export const STAND_INS: Readonly<Record<string, StandInStyle>> = {
  'aws.ec2': { color: AWS_COMPUTE, glyph: 'vm' },
  'aws.s3': { color: AWS_STORAGE, glyph: 'storage' },
  'aws.lambda': { color: AWS_COMPUTE, glyph: 'lambda' },
  'aws.rds': { color: AWS_DATABASE, glyph: 'database' },
  'aws.aurora': { color: AWS_DATABASE, glyph: 'featurestore' },
  'aws.dynamodb': { color: AWS_DATABASE, glyph: 'keyvalue' },
  'aws.sqs': { color: AWS_INTEGRATION, glyph: 'queue' },
  'aws.sns': { color: AWS_INTEGRATION, glyph: 'pubsub' },
  'aws.kinesis': { color: AWS_NETWORK, glyph: 'stream' },
  'aws.apigw': { color: AWS_INTEGRATION, glyph: 'gateway' },
  'aws.cloudfront': { color: AWS_NETWORK, glyph: 'cdn' },
  'aws.eks': { color: AWS_COMPUTE, glyph: 'k8s' },
  'aws.elasticache': { color: AWS_DATABASE, glyph: 'cache' },
  'aws.route53': { color: AWS_NETWORK, glyph: 'dns' },
  'aws.elb': { color: AWS_NETWORK, glyph: 'lb' },
  'aws.stepfunctions': { color: AWS_INTEGRATION, glyph: 'orchestrator' },
  'aws.cloudwatch': { color: AWS_INTEGRATION, glyph: 'metrics' },

  'azure.vm': { color: AZURE_BLUE, glyph: 'desktop' },
  'azure.storage': { color: ['#37C2B1', '#198A7E'], glyph: 'storage' },
  'azure.functions': { color: ['#FFB900', '#D68A00'], glyph: 'lambda' },
  'azure.sql': { color: AZURE_BLUE, glyph: 'database' },
  'azure.cosmos': { color: ['#2D72C2', '#0A2E5C'], glyph: 'nosql' },
  'azure.servicebus': { color: AZURE_BLUE, glyph: 'bus' },
  'azure.eventhub': { color: ['#3C91E5', '#1C5CA8'], glyph: 'stream' },
  'azure.aks': { color: ['#326CE5', '#1B4BB0'], glyph: 'k8s' },
  'azure.frontdoor': { color: AZURE_BLUE, glyph: 'cdn' },
  'azure.redis': { color: ['#E25A4E', '#A4262C'], glyph: 'cache' },
  'azure.apim': { color: ['#5E5CE6', '#3A38A8'], glyph: 'gateway' },
  'azure.keyvault': { color: ['#F2B400', '#B98600'], glyph: 'kms' },
  'azure.monitor': { color: AZURE_BLUE, glyph: 'metrics' },

  'gcp.gce': { color: GCP_BLUE, glyph: 'vm' },
  'gcp.gcs': { color: GCP_BLUE, glyph: 'storage' },
  'gcp.functions': { color: GCP_BLUE, glyph: 'lambda' },
  'gcp.cloudsql': { color: GCP_BLUE, glyph: 'database' },
  'gcp.spanner': { color: GCP_BLUE, glyph: 'columnar' },
  'gcp.bigquery': { color: GCP_BLUE, glyph: 'search' },
  'gcp.pubsub': { color: GCP_BLUE, glyph: 'pubsub' },
  'gcp.gke': { color: GCP_BLUE, glyph: 'k8s' },
  'gcp.cloudrun': { color: GCP_BLUE, glyph: 'container' },
  'gcp.memorystore': { color: GCP_BLUE, glyph: 'cache' },
  'gcp.dataflow': { color: GCP_BLUE, glyph: 'etl' },
  'gcp.gclb': { color: GCP_BLUE, glyph: 'lb' },

  'oci.compute': { color: OCI_RED, glyph: 'vm' },
  'oci.adb': { color: OCI_RED, glyph: 'featurestore' },
  'oci.objectstorage': { color: OCI_RED, glyph: 'storage' },
  'oci.oke': { color: OCI_RED, glyph: 'k8s' },
  'oci.streaming': { color: OCI_RED, glyph: 'stream' },
  'oci.queue': { color: OCI_RED, glyph: 'queue' },
  'oci.apigw': { color: OCI_RED, glyph: 'gateway' },
  'oci.functions': { color: OCI_RED, glyph: 'lambda' },
  'oci.exadata': { color: OCI_RED, glyph: 'rack' },
  'oci.mysql': { color: OCI_RED, glyph: 'database' },
  'oci.nosql': { color: OCI_RED, glyph: 'keyvalue' },
  'oci.lb': { color: OCI_RED, glyph: 'lb' },
};

const n = (v: number) => String(Math.round(v * 1000) / 1000);

/** The outline glyph in white, fitted into a square of side `size` at (x, y). */
function whiteGlyph(glyph: string, x: number, y: number, size: number, strokePx: number): string {
  const s = size / 24;
  return (
    `<g transform="translate(${n(x)} ${n(y)}) scale(${n(s)})" fill="none" stroke="#fff" ` +
    `stroke-width="${n(strokePx / s)}" stroke-linecap="round" stroke-linejoin="round">${glyph}</g>`
  );
}

/** A complete SVG document for the stand-in of a pack icon, drawn exactly in its view box. */
export function standInSvg(key: string, vb: string): string {
  const style = STAND_INS[key];
  if (!style) throw new Error(`no stand-in style for ${key}`);
  const glyph = BUILTIN_GLYPHS[style.glyph];
  if (!glyph) throw new Error(`${key}: unknown glyph ${style.glyph}`);
  const [x, y, w, h] = parseViewBox(vb);
  const [main, dark] = style.color;
  const side = Math.min(w, h);
  const cx = x + w / 2;
  const cy = y + h / 2;
  let body: string;
  const vendor = key.slice(0, key.indexOf('.'));
  if (vendor === 'gcp') {
    // A hexagon with its right half in the darker shade.
    const r = side * 0.48;
    const pts = Array.from({ length: 6 }, (_, i) => {
      const a = ((60 * i - 90) * Math.PI) / 180;
      return [cx + r * Math.cos(a), cy + r * Math.sin(a)] as const;
    });
    const d = (ps: ReadonlyArray<readonly [number, number]>) => 'M' + ps.map(([px, py]) => `${n(px)} ${n(py)}`).join('L') + 'Z';
    body =
      `<path d="${d(pts)}" fill="${main}"/>` +
      `<path d="${d([pts[0], pts[1], pts[2], pts[3]])}" fill="${dark}" opacity="0.55"/>` +
      whiteGlyph(glyph, cx - side * 0.28, cy - side * 0.28, side * 0.56, side * 0.075);
  } else {
    const radius = vendor === 'aws' ? 0 : vendor === 'azure' ? side * 0.18 : side * 0.14;
    const glyphSize = side * (vendor === 'aws' ? 0.62 : 0.66);
    body =
      `<rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}" rx="${n(radius)}" fill="${main}"/>` +
      // The darker shade along the lower edge gives the tile some depth.
      `<path d="M${n(x)} ${n(y + h * 0.62)}L${n(x + w)} ${n(y + h * 0.38)}V${n(y + h - radius)}` +
      `${radius > 0 ? `A${n(radius)} ${n(radius)} 0 0 1 ${n(x + w - radius)} ${n(y + h)}` : ''}` +
      `H${n(x + radius)}${radius > 0 ? `A${n(radius)} ${n(radius)} 0 0 1 ${n(x)} ${n(y + h - radius)}` : ''}Z" ` +
      `fill="${dark}" opacity="0.35"/>` +
      whiteGlyph(glyph, cx - glyphSize / 2, cy - glyphSize / 2, glyphSize, side * 0.055);
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${vb}">${body}</svg>`;
}
