import type { TemplateSource } from '../authoring';

export const PRODUCT: TemplateSource[] = [
  {
    slug: 'chat-messaging-app',
    title: 'Chat & messaging app at millions of sockets',
    description:
      'A WhatsApp-style messaging backend: persistent sockets on a gateway fleet, per-conversation ordering through a log, and push for offline devices.',
    blurb:
      'Users expect a message to arrive once, in order, on every device, even when a phone is asleep or a gateway restarts. The design keeps sockets on a stateless-by-design gateway fleet, routes each message through a log partitioned by conversation so ordering holds, stores it before acknowledging, and fans out to online sessions found in the presence cache. Offline devices get a push notification and catch up from the message store by sequence number.',
    patterns: [
      ['Partitioned log', 'Conversation id is the partition key, so each chat keeps one total order.'],
      ['Store-then-ack', 'The sender sees its tick only after the message store has the write.'],
      ['Presence cache', 'Session locations live in Redis with a TTL, refreshed by heartbeats.'],
      ['Idempotent delivery', 'Client message ids let devices drop the duplicates a retry produces.'],
      ['Catch-up by sequence', 'Reconnecting devices ask for everything after their last sequence number.'],
    ],
    name: 'Chat — ordered, once per device',
    purpose:
      'Deliver every message to every device of every member exactly once and in conversation order, with offline devices catching up from durable storage.',
    nodes: {
      mobile: ['mobile', 'Mobile clients', 0, 1, '2M concurrent sockets'],
      edgeLb: ['lb', 'Socket LB', 1, 1, 'L4, connection draining'],
      gateway: ['websocket', 'Socket gateway', 2, 1, 'stateless, 50k sockets each', { patterns: ['autoscale', 'stateless'] }],
      presence: ['cache', 'Presence', 2, 0, 'Redis, TTL 30 s'],
      chat: ['server', 'Chat service', 3, 1, 'assigns sequence numbers', {
        notes: 'Assigns a per-conversation sequence number and writes the message before anyone is told about it.',
      }],
      log: ['stream', 'Message log', 3, 2, 'Kafka, keyed by conversation', { patterns: ['sharded'] }],
      store: ['nosql', 'Message store', 4, 1, 'Cassandra, by conv + seq', { patterns: ['replicated'] }],
      fanout: ['worker', 'Fan-out workers', 2, 2, 'one per partition'],
      push: ['push', 'Push notifier', 1, 2, 'APNs / FCM'],
      media: ['storage', 'Media store', 4, 0, 'S3, signed URLs'],
    },
    edges: [
      ['mobile', 'edgeLb', 'wss', { dir: 'both' }],
      ['edgeLb', 'gateway'],
      ['gateway', 'presence', 'heartbeat', { sides: 'tb', style: 'dashed' }],
      ['gateway', 'chat', 'send', { patterns: ['idempotent'] }],
      ['chat', 'store', 'write', { patterns: ['timeout'] }],
      ['chat', 'log', 'append'],
      ['log', 'fanout', 'consume', { animated: true }],
      ['fanout', 'gateway', 'deliver', { sides: 'tb' }],
      ['fanout', 'push', 'offline', { style: 'dashed' }],
      ['store', 'media', 'attachment refs', { sides: 'tb', style: 'dashed' }],
    ],
    boxes: [
      ['Edge tier', 'blue', ['edgeLb', 'gateway', 'presence']],
      ['Durable core', 'green', ['store', 'media']],
    ],
    notes: [
      [['Ordering is per conversation, never global:', 'the log partition is the unit of order.'], 'gray'],
      [['Devices ack by sequence number;', 'a gap means "fetch from the store".'], 'blue'],
    ],
  },
];
