import { circle, ellipse, gearData, path, polygonData, rect, regularPoints } from './outlineShapes';

// Outline glyphs of the built-in icons, one consistent family on a 24 × 24 box: about 2 units of
// margin, strokes imposed by the view (width 1.6, round caps and joins), dots drawn as zero-length
// round-capped segments ("h.01").

const heptagon = polygonData(regularPoints(7, 12, 12.4, 9.6));
const helmSpokes = regularPoints(7, 12, 12.4, 6.4)
  .map(([x, y], i) => {
    const [ix, iy] = regularPoints(7, 12, 12.4, 2.6)[i];
    return `M${ix.toFixed(2)} ${iy.toFixed(2)}L${x.toFixed(2)} ${y.toFixed(2)}`;
  })
  .join('');
const hexagon = regularPoints(6, 12, 12, 9.5);
const cylinderBody = (top: number, bottom: number, rx = 8, ry = 3): string =>
  `M${12 - rx} ${top}v${bottom - top}c0 1.66 3.58 ${ry} ${rx} ${ry}s${rx}-1.34 ${rx}-${ry}v-${bottom - top}`;
const cylinderBand = (y: number, rx = 8, ry = 3): string =>
  `M${12 - rx} ${y}c0 1.66 3.58 ${ry} ${rx} ${ry}s${rx}-1.34 ${rx}-${ry}`;
const sparkle = (cx: number, cy: number, s: number): string => {
  const a = +(s * 0.3).toFixed(2);
  const b = +(s * 0.7).toFixed(2);
  return `M${cx} ${cy - s}l${a} ${b} ${b} ${a}-${b} ${a}-${a} ${b}-${a}-${b}-${b}-${a} ${b}-${a}z`;
};
const shield = 'M12 2.5l8 3v6c0 5-3.4 8.6-8 10-4.6-1.4-8-5-8-10v-6z';
const wave = (y: number, x0 = 2.5, n = 4, w = 4.75, h = 2.2): string =>
  `M${x0} ${y}` + Array.from({ length: n }, (_, i) => `q${w / 2} ${i % 2 === 0 ? -h : h} ${w} 0`).join('');
const historyArrow = [path('M3.5 12a8.5 8.5 0 1 0 2.5-6L3.5 8.5'), path('M3.5 3.5v5h5'), path('M12 7.5V12l3 2')].join('');

export const BUILTIN_GLYPHS: Record<string, string> = {
  // Clients
  user: circle(12, 7.5, 4) + path('M4.5 21v-1a6 6 0 0 1 6-6h3a6 6 0 0 1 6 6v1'),
  users:
    circle(9, 7.5, 3.5) +
    path('M2.5 20.5v-.5a5.5 5.5 0 0 1 5.5-5.5h2a5.5 5.5 0 0 1 5.5 5.5v.5') +
    path('M15.5 4.2a3.5 3.5 0 0 1 0 6.6') +
    path('M18.5 14.8a5.5 5.5 0 0 1 3 4.7v1'),
  browser: rect(2.5, 4, 19, 16, 2.5) + path('M2.5 9h19') + path('M5.5 6.5h.01M8 6.5h.01M10.5 6.5h.01'),
  mobile: rect(6.5, 2.5, 11, 19, 2.5) + path('M11 18.5h2'),
  desktop: rect(2.5, 3.5, 19, 13, 2) + path('M12 16.5V21M8.5 21h7'),
  iot:
    rect(6, 6, 12, 12, 2) +
    circle(12, 12, 2.2) +
    path('M9.5 2.5V6M14.5 2.5V6M9.5 18v3.5M14.5 18v3.5M2.5 9.5H6M2.5 14.5H6M18 9.5h3.5M18 14.5h3.5'),
  terminal: rect(2.5, 4, 19, 16, 2.5) + path('M7 9.5l3 2.5-3 2.5') + path('M12.5 15h4.5'),

  // Compute
  server: rect(3, 3.5, 18, 7.5, 2) + rect(3, 13, 18, 7.5, 2) + path('M7 7.25h.01M7 16.75h.01') + path('M11 7.25h6M11 16.75h6'),
  vm: rect(2.5, 2.5, 19, 19, 3) + rect(6, 6, 5, 12, 1.2) + rect(13, 6, 5, 12, 1.2),
  container: rect(2.5, 6, 19, 12, 1.5) + path('M6.5 9v6M10 9v6M14 9v6M17.5 9v6'),
  k8s: path(heptagon) + circle(12, 12.4, 2.6) + path(helmSpokes),
  lambda: path('M6.5 3.5H9a2 2 0 0 1 1.8 1.2L17.5 20.5h2') + path('M12.6 9.6L6.5 20.5'),
  worker: path(gearData(12, 12, 6.8, 9.3, 8)) + circle(12, 12, 3),
  batch: path('M12 3l9 4.5-9 4.5-9-4.5z') + path('M3 12l9 4.5 9-4.5') + path('M3 16.5l9 4.5 9-4.5'),
  cron: circle(12, 13.5, 7.5) + path('M12 10v3.5l2.5 1.5') + path('M10 2.5h4') + path('M12 2.5V6'),
  gpu:
    rect(2.5, 5.5, 19, 11.5, 2) + circle(8, 11.25, 3) + circle(16, 11.25, 3) + path('M6 17v2.5M10 17v2.5M14 17v2.5M18 17v2.5'),

  // Data
  database: ellipse(12, 5.5, 8, 3) + path(cylinderBody(5.5, 18.5)) + path(cylinderBand(12)),
  nosql:
    path('M9 2.5h6.5l4 4v11a1.5 1.5 0 0 1-1.5 1.5H9a1.5 1.5 0 0 1-1.5-1.5V4A1.5 1.5 0 0 1 9 2.5z') +
    path('M15.5 2.5v4h4') +
    path('M4.5 7v12.5a2 2 0 0 0 2 2h8.5') +
    path('M10.5 11h6M10.5 14.5h6'),
  keyvalue: rect(2.5, 4.5, 6, 6, 1.5) + rect(11, 4.5, 10.5, 6, 1.5) + rect(2.5, 13.5, 6, 6, 1.5) + rect(11, 13.5, 10.5, 6, 1.5),
  cache: path('M13 2.5L5 13.5h6.5l-1 8L19 10.5h-6.5z'),
  timeseries: path('M3.5 3.5v17h17') + path('M7 15.5l3.5-4.5 3 3L19 7.5'),
  graphdb:
    circle(6, 6, 2.5) +
    circle(18, 7, 2.5) +
    circle(7.5, 18, 2.5) +
    circle(17.5, 17, 2.5) +
    path('M8.5 6.2l7 .6M6.4 8.5l.7 7M10 17.8l5-.6M17.9 9.5l-.3 5M8 8l7.8 7.2'),
  vectordb: path('M4 3.5V20h16.5') + path('M4 20l11.5-9.5') + path('M11 10.5h4.5V15') + path('M17.5 4.5h.01M9.5 6.5h.01M20 9.5h.01'),
  warehouse: path('M3 21V9l9-5.5L21 9v12') + path('M7 21v-9h10v9') + path('M7 15h10M7 18h10'),
  datalake:
    ellipse(12, 5, 6, 2.2) + path(cylinderBody(5, 9.5, 6, 2.2)) + path(wave(15.5, 2.5, 4)) + path(wave(20, 2.5, 4)),
  storage: ellipse(12, 6.5, 8.5, 3) + path('M3.5 6.5l1.8 12.9a2.2 2.2 0 0 0 2.2 2.1h9a2.2 2.2 0 0 0 2.2-2.1l1.8-12.9'),
  filesystem: path('M3 6.5a2 2 0 0 1 2-2h4l2 2.5h8a2 2 0 0 1 2 2v9.5a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z') + path('M3 10.5h18'),
  search: circle(10.5, 10.5, 7) + path('M15.5 15.5L21 21'),
  ledger:
    path('M5 19V4.5a2 2 0 0 1 2-2h12.5v15.5H7a2 2 0 0 0-2 2 2 2 0 0 0 2 2h12.5') + path('M9 7h6.5M9 10.5h6.5M9 14h3.5'),

  // Network
  lb:
    rect(8, 2.5, 8, 5, 1.5) +
    path('M12 7.5v8.8M12 11.5H4.5v4.8M12 11.5h7.5v4.8') +
    circle(4.5, 18.5, 2.2) +
    circle(12, 18.5, 2.2) +
    circle(19.5, 18.5, 2.2),
  gateway: path('M4 21V7.5l8-5 8 5V21') + path('M2.5 13.5h11') + path('M10.5 10.5l3 3-3 3'),
  dns: path('M12 21.5V2.5') + path('M12 4.5h6.5L21 7l-2.5 2.5H12') + path('M12 11.5H5.5L3 14l2.5 2.5H12') + path('M9 21.5h6'),
  cdn:
    circle(12, 12, 3.5) +
    circle(4.5, 4.5, 2) +
    circle(19.5, 4.5, 2) +
    circle(4.5, 19.5, 2) +
    circle(19.5, 19.5, 2) +
    path('M6 6l3.5 3.5M18 6l-3.5 3.5M6 18l3.5-3.5M18 18l-3.5-3.5'),
  firewall: rect(3, 4, 18, 16, 1.5) + path('M3 9.5h18M3 14.5h18M9 4v5.5M15 4v5.5M12 9.5v5M7 14.5V20M17 14.5V20'),
  proxy: circle(4.5, 12, 2) + rect(9, 7.5, 6, 9, 1.5) + circle(19.5, 12, 2) + path('M6.5 12H9M15 12h2.5'),
  router:
    rect(2.5, 13, 19, 7.5, 2) +
    path('M6.5 16.75h.01M9.5 16.75h.01') +
    path('M16.5 13V8.5') +
    path('M13.8 6.3a3.8 3.8 0 0 1 5.4 0M11.6 3.9a7 7 0 0 1 9.8 0'),
  vpn: path('M2.5 15h5M16.5 15h5') + rect(7.5, 11, 9, 9, 2) + path('M9.5 11V8a2.5 2.5 0 0 1 5 0v3') + path('M12 14.5v2'),
  nat: path('M3.5 7.5h15M15 4l3.5 3.5L15 11') + path('M20.5 16.5h-15M9 13l-3.5 3.5L9 20'),
  mesh:
    circle(5, 5, 2) +
    circle(19, 5, 2) +
    circle(5, 19, 2) +
    circle(19, 19, 2) +
    circle(12, 12, 2.2) +
    path('M7 5h10M7 19h10M5 7v10M19 7v10') +
    path('M6.5 6.5l4 4M17.5 6.5l-4 4M6.5 17.5l4-4M17.5 17.5l-4-4'),

  // Messaging
  queue:
    rect(2.5, 5, 5, 9, 1.2) + rect(9.5, 5, 5, 9, 1.2) + rect(16.5, 5, 5, 9, 1.2) + path('M3.5 18.5h16M17 16l2.5 2.5L17 21'),
  bus:
    rect(2.5, 10, 19, 4, 2) +
    path('M6 10V6M12 10V6M18 10V6M9 14v4M15 14v4') +
    circle(6, 4.5, 1.5) +
    circle(12, 4.5, 1.5) +
    circle(18, 4.5, 1.5) +
    circle(9, 19.5, 1.5) +
    circle(15, 19.5, 1.5),
  pubsub:
    circle(5, 12, 2.5) +
    path('M7.5 12h3.5M11 12l5-6M11 12l5 6M11 12h5') +
    circle(18.5, 5, 2) +
    circle(18.5, 12, 2) +
    circle(18.5, 19, 2),
  stream: path(wave(7, 2.5, 4)) + path(wave(12, 2.5, 4)) + path(wave(17, 2.5, 4)),
  websocket: path('M9 2.5v5M15 2.5v5') + path('M6 7.5h12v3a6 6 0 0 1-12 0z') + path('M12 16.5v5'),
  webhook: circle(8, 4, 1.8) + path('M8 5.8V14a5 5 0 0 0 10 0v-3') + path('M15.5 13l2.5-2.5 2.5 2.5'),
  email: rect(2.5, 5, 19, 14, 2) + path('M3 6.5l9 6.5 9-6.5'),
  push: path('M6 9a6 6 0 0 1 12 0c0 6 2.5 7.5 2.5 7.5h-17S6 15 6 9z') + path('M10.3 20a2 2 0 0 0 3.4 0') + circle(19.5, 4, 2),

  // Platform
  ci: path('M12 12c-2-2.7-3.7-4-6-4a4 4 0 0 0 0 8c2.3 0 4-1.3 6-4zm0 0c2 2.7 3.7 4 6 4a4 4 0 0 0 0-8c-2.3 0-4 1.3-6 4z'),
  registry: rect(8, 3, 8, 7.5, 1.5) + rect(3, 13.5, 8, 7.5, 1.5) + rect(13, 13.5, 8, 7.5, 1.5) + path('M11 6.75h2M6.5 17.25h1.5M16 17.25h1.5'),
  secrets:
    rect(2.5, 6, 19, 12, 2.5) +
    path(
      [7, 12, 17]
        .map((x) => `M${x} 10.2v3.6M${x - 1.55} 11.1l3.1 1.8M${x - 1.55} 12.9l3.1-1.8`)
        .join(''),
    ),
  config: path('M4 6h9M17 6h3M4 12h3M11 12h9M4 18h11M19 18h1') + circle(15, 6, 2) + circle(9, 12, 2) + circle(17, 18, 2),
  scheduler:
    rect(3, 4.5, 18, 16.5, 2) +
    path('M3 9.5h18') +
    path('M8 2.5v4M16 2.5v4') +
    path('M7.5 13.5h.01M12 13.5h.01M16.5 13.5h.01M7.5 17h.01M12 17h.01'),
  orchestrator:
    rect(2.5, 2.5, 7, 6, 1.5) +
    rect(14.5, 2.5, 7, 6, 1.5) +
    rect(8.5, 15.5, 7, 6, 1.5) +
    path('M9.5 5.5h5') +
    path('M6 8.5v3.5a2 2 0 0 0 2 2h1.5M18 8.5v3.5a2 2 0 0 1-2 2h-1.5M12 14v1.5'),
  flag: path('M5 21.5V3') + path('M5 4h12.5l-2.5 4.25L17.5 12.5H5'),
  backup: historyArrow,

  // Observability
  metrics: path('M3 20.5h18') + rect(5, 11, 3.2, 7, 1) + rect(10.4, 5, 3.2, 13, 1) + rect(15.8, 13.5, 3.2, 4.5, 1),
  logging: path('M3 5h3M3 10h3M3 15h3M3 20h3') + path('M9 5h12M9 10h8.5M9 15h12M9 20h6'),
  tracing:
    rect(2.5, 3.5, 11, 4, 1.5) + rect(6.5, 10, 10, 4, 1.5) + rect(11, 16.5, 10.5, 4, 1.5) + path('M4.5 7.5V12h2M8.5 14v4.5H11'),
  alerting: path('M10.3 3.9L2.4 17.5a2 2 0 0 0 1.7 3h15.8a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0z') + path('M12 9v4.5M12 17h.01'),
  dashboard: rect(2.5, 2.5, 8, 10, 1.5) + rect(13.5, 2.5, 8, 6, 1.5) + rect(13.5, 11.5, 8, 10, 1.5) + rect(2.5, 15.5, 8, 6, 1.5),

  // Security
  auth: rect(2.5, 5, 19, 14, 2.5) + circle(8.5, 10.5, 2.2) + path('M5.5 15.5a3 3 0 0 1 6 0') + path('M14 10h4.5M14 13.5h4.5'),
  oauth:
    circle(9, 7.5, 3.5) +
    path('M3 20.5v-.5a6 6 0 0 1 9.2-5') +
    circle(15.5, 15, 2.5) +
    path('M17.3 16.8l3.7 3.7M19.3 18.8l1.5-1.5'),
  waf: path(shield) + path('M4.3 11.5h15.4M12 5.5v6M8.5 11.5v5M15.5 11.5v5M6.3 16.5h11.4'),
  kms: circle(7.5, 15.5, 4.5) + path('M10.7 12.3L20.5 2.5M17 6l3 3M14.5 8.5l2 2'),
  cert:
    rect(2.5, 3.5, 19, 14, 2) +
    path('M6.5 8h11M6.5 11.5h5') +
    circle(16, 12.5, 2.5) +
    path('M14.6 14.6l-.9 6.4 2.3-1.3 2.3 1.3-.9-6.4'),
  shield: path(shield) + path('M8.5 12l2.5 2.5 4.5-5'),
  vault: rect(3, 3, 18, 16.5, 2) + circle(12, 11.25, 4) + path('M12 9.5v.5M12 12.5v.5M10.25 11.25h.5M13.25 11.25h.5') + path('M6.5 19.5v2M17.5 19.5v2'),

  // AI / ML
  model:
    circle(5, 5, 2) +
    circle(5, 12, 2) +
    circle(5, 19, 2) +
    circle(19, 8.5, 2) +
    circle(19, 15.5, 2) +
    path('M7 5.3l10 2.9M7 11.7l10-2.9M7 12.3l10 2.9M7 18.7l10-2.9M7 6l10 8.8M7 18l10-8.8'),
  llm: path('M21 11.5a8.5 8 0 0 1-12.3 7.2L3.5 20.5l1.4-4.4A8.5 8 0 1 1 21 11.5z') + path(sparkle(12.3, 11.5, 4)),
  training: path('M2 9l10-5 10 5-10 5z') + path('M6 11v5c3 2.5 9 2.5 12 0v-5') + path('M22 9v5'),
  inference: path('M2.5 12h4') + rect(6.5, 6.5, 11, 11, 2.5) + path(sparkle(12, 12, 3)) + path('M17.5 12h4M19.5 10l2 2-2 2'),
  embedding:
    path('M7 4H4.5v16H7') +
    path('M17 4h2.5v16H17') +
    path('M9 8h.01M12 8h.01M15 8h.01M9 12h.01M12 12h.01M15 12h.01M9 16h.01M12 16h.01M15 16h.01'),

  // Integration
  api:
    path('M8 3.5H7a2 2 0 0 0-2 2v4a2.5 2.5 0 0 1-2.5 2.5A2.5 2.5 0 0 1 5 14.5v4a2 2 0 0 0 2 2h1') +
    path('M16 3.5h1a2 2 0 0 1 2 2v4a2.5 2.5 0 0 0 2.5 2.5 2.5 2.5 0 0 0-2.5 2.5v4a2 2 0 0 1-2 2h-1') +
    path('M9 12h.01M12 12h.01M15 12h.01'),
  graphql: path(polygonData(hexagon)) + path(polygonData([hexagon[0], hexagon[2], hexagon[4]])) + circle(12, 12, 1.5),
  grpc:
    rect(2.5, 5.5, 5, 13, 1.5) +
    rect(16.5, 5.5, 5, 13, 1.5) +
    path('M7.5 9.5h8M13.5 7.5l2 2-2 2') +
    path('M16.5 14.5h-8M10.5 12.5l-2 2 2 2'),
  sdk: rect(3, 4, 4, 16, 1) + rect(8.5, 4, 4, 16, 1) + path('M14.4 5.6l3.8-1.1 3.8 14.5-3.8 1.1z') + path('M3 8h4M8.5 8h4'),
  external: path('M14 3.5h6.5V10') + path('M20.5 3.5L11 13') + path('M18 14v5a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h5'),
  payment: rect(2.5, 5, 19, 14, 2.5) + path('M2.5 10h19') + path('M6 15h4'),
  geo: path('M19 10c0 5.5-7 11.5-7 11.5S5 15.5 5 10a7 7 0 0 1 14 0z') + circle(12, 10, 2.5),
  analytics: path('M10.5 4a8.5 8.5 0 1 0 9.5 9.5h-9.5z') + path('M14 2.5a7.5 7.5 0 0 1 7.5 7.5H14z'),

  // Cloud
  cloud: path('M7 19a4.5 4.5 0 0 1-.6-8.96A6 6 0 0 1 17.9 9 5 5 0 0 1 17.5 19z'),
  region: rect(2.5, 2.5, 19, 19, 3, { 'stroke-dasharray': '4 3' }) + circle(12, 12, 4.5) + ellipse(12, 12, 1.9, 4.5) + path('M7.5 12h9'),
  zone: path('M3 6.5l6-2.5 6 2.5 6-2.5v13.5l-6 2.5-6-2.5-6 2.5z') + path('M9 4v13.5M15 6.5V20'),
  edge: path('M21 12a9 9 0 1 1-9-9') + circle(18.5, 5.5, 2.5) + circle(12, 12, 2),
  onprem:
    path('M3 21.5h18') +
    path('M5 21.5V4a1.5 1.5 0 0 1 1.5-1.5h11A1.5 1.5 0 0 1 19 4v17.5') +
    path('M8.5 6.5h1.5M14 6.5h1.5M8.5 10.5h1.5M14 10.5h1.5M8.5 14.5h1.5M14 14.5h1.5') +
    path('M10.5 21.5V18h3v3.5'),
  rack:
    rect(4.5, 2.5, 15, 19, 2) +
    path('M4.5 8.8h15M4.5 15.2h15') +
    path('M8 5.65h.01M8 12h.01M8 18.35h.01') +
    path('M11.5 5.65h4.5M11.5 12h4.5M11.5 18.35h4.5'),

  // Second run
  tv: rect(2.5, 7, 19, 13.5, 2) + path('M8 2.5l4 4.5 4-4.5'),
  watch: rect(6, 6, 12, 12, 3) + path('M9 6l.6-3.5h4.8L15 6M9 18l.6 3.5h4.8L15 18') + path('M12 9.5V12l1.5 1.5'),
  kiosk:
    rect(6, 2.5, 12, 19, 2.5) +
    rect(8.5, 5, 7, 5, 1) +
    path('M9.5 13.5h.01M12 13.5h.01M14.5 13.5h.01M9.5 16.5h.01M12 16.5h.01M14.5 16.5h.01') +
    path('M10 19h4'),
  partnerapi:
    path('M10 13.5a4 4 0 0 0 5.7.3l3-3a4 4 0 0 0-5.7-5.7l-1.5 1.5') +
    path('M14 10.5a4 4 0 0 0-5.7-.3l-3 3a4 4 0 0 0 5.7 5.7l1.5-1.5'),
  monolith: rect(3, 3, 18, 18, 2.5) + rect(6.5, 6.5, 4.5, 4.5, 1) + rect(13, 6.5, 4.5, 4.5, 1) + rect(6.5, 13, 11, 4.5, 1),
  mainframe:
    rect(3, 2.5, 8, 19, 1.5) +
    rect(13, 2.5, 8, 19, 1.5) +
    circle(7, 8, 1.8) +
    circle(17, 8, 1.8) +
    path('M5.5 14h3M5.5 17h3M15.5 14h3M15.5 17h3'),
  spark: path(sparkle(11, 11, 8)) + path('M19 15v5M16.5 17.5h5'),
  bff: rect(2.5, 8.5, 7, 7, 1.5) + rect(15, 3, 6.5, 6.5, 1.5) + rect(15, 14.5, 6.5, 6.5, 1.5) + path('M9.5 12h2.5M12 6.25v11.5M12 6.25h3M12 17.75h3'),
  mongodb: path('M12 2.5c4 3.5 5.5 7.5 5 11.5-.4 3.3-2.5 5.5-5 7-2.5-1.5-4.6-3.7-5-7-.5-4 1-8 5-11.5z') + path('M12 6v15.5'),
  columnar: rect(3, 3.5, 4.8, 17, 1.2) + rect(9.6, 3.5, 4.8, 17, 1.2) + rect(16.2, 3.5, 4.8, 17, 1.2) + path('M3 8h4.8M9.6 8h4.8M16.2 8h4.8'),
  featurestore:
    ellipse(10, 5, 6.5, 2.5) + path('M3.5 5v11c0 1.4 2.9 2.5 6.5 2.5') + path('M16.5 5v4') + path(sparkle(17, 16, 4.5)),
  mqtt:
    circle(12, 9, 1.8) +
    path('M12 10.8L8.5 21.5M12 10.8l3.5 10.7M9.5 18.5h5') +
    path('M8.3 5.3a5.2 5.2 0 0 0 0 7.4M15.7 5.3a5.2 5.2 0 0 1 0 7.4') +
    path('M5.6 2.6a9 9 0 0 0 0 12.8M18.4 2.6a9 9 0 0 1 0 12.8'),
  sms:
    path('M4 4.5h16a1.5 1.5 0 0 1 1.5 1.5v10a1.5 1.5 0 0 1-1.5 1.5h-11l-5 4v-4A1.5 1.5 0 0 1 2.5 16V6A1.5 1.5 0 0 1 4 4.5z') +
    path('M8 11h.01M12 11h.01M16 11h.01'),
  dlq:
    path('M2.5 13.5l3-8.5h13l3 8.5v5a2 2 0 0 1-2 2h-15a2 2 0 0 1-2-2z') +
    path('M2.5 13.5H8l1.5 2.5h5l1.5-2.5h5.5') +
    path('M10 6.8l4 4M14 6.8l-4 4'),
  servicediscovery: circle(12, 12, 9) + path('M15.5 8.5l-2 5-5 2 2-5z'),
  tunnel: path('M3 20v-8a9 9 0 0 1 18 0v8') + path('M7.5 20v-8a4.5 4.5 0 0 1 9 0v8') + path('M2 20h20'),
  git: circle(6, 5.5, 2.2) + circle(6, 18.5, 2.2) + circle(18, 7.5, 2.2) + path('M6 7.7v8.6') + path('M18 9.7c0 4-4.5 4.8-10.3 7.3'),
  iac:
    rect(2.5, 3.5, 19, 17, 2.5, { opacity: '0.6' }) +
    path('M9 9l-3 3 3 3') +
    path('M15 9l3 3-3 3') +
    path('M13.2 8l-2.4 8'),
  artifact:
    path('M12 2.5l8.5 4.7v9.6L12 21.5l-8.5-4.7V7.2z') + path('M3.5 7.2L12 12l8.5-4.8') + path('M12 12v9.5') + path('M7.75 4.85l8.5 4.75'),
  apm: path('M2.5 12h4l2.5-6.5 4.5 13 2.5-6.5h5.5'),
  statuspage: rect(2.5, 3.5, 19, 17, 2.5) + path('M2.5 8.5h19') + circle(12, 14.5, 3.5) + path('M10.5 14.5l1 1 2-2'),
  ratelimiter:
    path('M4 18a8 8 0 1 1 16 0') +
    path('M12 14.5l4-4') +
    circle(12, 15, 1.5) +
    path('M12 6v1.5M6.3 8.3l1 1M17.7 8.3l-1 1M4 14h1.5M18.5 14H20', { opacity: '0.7' }),
  audit: rect(4.5, 4, 15, 17.5, 2) + rect(8.5, 2.5, 7, 3.5, 1.2) + path('M8.5 13l2.5 2.5 4.5-5'),
  agent: rect(4, 8, 16, 12, 3) + path('M12 8V5') + circle(12, 3.5, 1.5) + path('M9 13v1.5M15 13v1.5') + path('M2 12.5v3M22 12.5v3'),
  erp: rect(2.5, 7, 19, 13, 2.5) + path('M8.5 7V5a2 2 0 0 1 2-2h3a2 2 0 0 1 2 2v2') + path('M2.5 12.5h19') + path('M10.5 12.5v2h3v-2'),
  etl: path('M2.5 6h6l4 6-4 6h-6l4-6z') + path('M12.5 6h5l4 6-4 6h-5l4-6z'),
};

export const HISTORY_GLYPH = historyArrow;
