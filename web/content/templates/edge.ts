import type { TemplateSource } from '../authoring';

export const EDGE: TemplateSource[] = [
  {
    slug: 'iot-fleet-telemetry',
    title: 'IoT fleet telemetry and device management',
    description:
      'Telemetry for a fleet of a million devices: MQTT ingestion with device identity, store-and-forward at the edge, a time-series pipeline, device shadows and OTA updates.',
    blurb:
      'A million devices on flaky cellular links send readings every few seconds, must be reachable for commands and need firmware updates without bricking. Each device authenticates to an MQTT broker with its own certificate and buffers readings locally when the link drops. The broker forwards telemetry into a stream, which feeds a time-series store and alert rules; a device shadow keeps the last reported and the desired state so commands reach devices when they reconnect, and updates roll out in waves.',
    patterns: [
      ['Device identity', 'Each device holds its own X.509 certificate; no shared secrets.'],
      ['Store and forward', 'Devices buffer readings offline and send them on reconnect.'],
      ['Device shadow', 'Desired and reported state meet in the shadow, not on a live call.'],
      ['Staged OTA rollout', 'Firmware goes to 1 %, then 10 %, with automatic halt on errors.'],
      ['Backpressure at ingest', 'The stream absorbs reconnect storms after a cell outage.'],
    ],
    name: 'IoT fleet — telemetry and updates',
    purpose:
      'Collect readings from a million intermittently connected devices without losing data, deliver commands whenever a device is reachable and update firmware safely in waves.',
    nodes: {
      devices: ['iot', 'Devices', 0, 1, '1M, buffer 24 h offline', {
        notes: 'Keep a day of readings in flash and send them in order after reconnecting, so a dead cell loses nothing.',
      }],
      broker: ['mqtt', 'MQTT broker', 1, 1, 'mTLS per device', { patterns: ['autoscale'] }],
      certs: ['cert', 'Device registry', 1, 0, 'X.509 per device'],
      stream: ['stream', 'Telemetry stream', 2, 1, 'Kafka, by device id'],
      tsdb: ['timeseries', 'Time-series store', 3, 1, 'downsampled after 7 d'],
      rules: ['alerting', 'Alert rules', 3, 2, 'thresholds, silence'],
      shadow: ['keyvalue', 'Device shadows', 2, 0, 'desired vs reported'],
      ota: ['artifact', 'OTA updates', 2, 2, 'signed, waves of 1 %'],
      ops: ['dashboard', 'Fleet console', 4, 1, 'health, maps'],
    },
    edges: [
      ['devices', 'broker', 'MQTT', { dir: 'both', patterns: ['encrypted', 'authenticated'] }],
      ['broker', 'certs', 'verify', { sides: 'tb' }],
      ['broker', 'stream', 'telemetry', { animated: true, patterns: ['backpressure'] }],
      ['stream', 'tsdb', 'write', { patterns: ['batch'] }],
      ['stream', 'rules', 'evaluate'],
      ['broker', 'shadow', 'state'],
      ['ota', 'broker', 'firmware', { sides: 'lb', style: 'dashed' }],
      ['tsdb', 'ops', 'query'],
    ],
    boxes: [['Cloud ingestion', 'blue', ['broker', 'stream', 'tsdb', 'certs', 'shadow']]],
    notes: [
      [['Reconnect storms are normal after an outage:', 'the stream absorbs them.'], 'blue'],
    ],
  },
];
