import type { TemplateSource } from '../authoring';

export const CLASSICS: TemplateSource[] = [
  {
    slug: 'chain-replicated-object-store',
    title: 'Chain-replicated object store',
    description:
      'An object store that replicates with chain replication: writes enter at the head and are acknowledged by the tail, reads are served by the tail, and a master reconfigures chains.',
    blurb:
      'Primary-backup replication either acknowledges before every replica has the write or waits on the slowest of them. Chain replication orders the replicas: a write enters at the head, flows down the chain and is acknowledged by the tail, so any object the tail serves is on every replica. A configuration master, itself replicated with Paxos, detects failed servers and splices them out; metadata maps each object to its chain, and blobs live on storage nodes grouped into many small chains.',
    patterns: [
      ['Chain replication', 'Writes go head to tail; the tail acknowledges and serves reads.'],
      ['Strong consistency', 'A read at the tail only sees writes that every replica has.'],
      ['Reconfiguration master', 'A Paxos group removes failed links and adds replacements.'],
      ['Chain sets', 'Objects hash onto many small chains, spreading load and recovery.'],
      ['CRAQ reads', 'Clean objects may be read from any replica, dirty ones from the tail.'],
    ],
    name: 'Object store — head to tail',
    purpose:
      'Store objects with strong consistency and survive the loss of any replica, acknowledging a write only after every replica in its chain holds it.',
    nodes: {
      client: ['sdk', 'Client library', 0, 1, 'S3-compatible SDK'],
      front: ['gateway', 'Front end', 1, 1, 'auth, chain lookup', { patterns: ['stateless'] }],
      meta: ['keyvalue', 'Metadata', 1, 0, 'object → chain id'],
      head: ['storage', 'Head replica', 2, 1, 'orders writes', { color: 'blue' }],
      middle: ['storage', 'Middle replica', 3, 1, 'forwards down', { color: 'blue' }],
      tail: ['storage', 'Tail replica', 4, 1, 'acks, serves reads', {
        color: 'green',
        notes: 'Only the tail acknowledges and serves reads, so every object a reader sees is on every replica of the chain.',
      }],
      master: ['config', 'Chain master', 3, 2, 'Paxos group, 5 nodes', { patterns: ['leader-elected', 'replicated'] }],
      spare: ['storage', 'Spare replica', 2, 2, 'joins at the tail', { style: 'dashed' }],
    },
    edges: [
      ['client', 'front', 'PUT', { patterns: ['retry'] }],
      ['front', 'meta', 'chain?', { sides: 'tb' }],
      ['front', 'head', 'write'],
      ['head', 'middle', 'forward', { animated: true }],
      ['middle', 'tail', 'forward', { animated: true }],
      ['tail', 'front', 'ack', { sides: 'tt', style: 'dashed' }],
      ['master', 'middle', 'heartbeats', { sides: 'tb', style: 'dashed' }],
      ['master', 'spare', 'splice in', { style: 'dashed' }],
    ],
    boxes: [['Chain 417 of 4096', 'blue', ['head', 'middle', 'tail']]],
    notes: [
      [['Writes: head → middle → tail → ack.', 'Reads: tail only.'], 'blue'],
      [['A failed link is spliced out by the master;', 'a spare joins at the tail and copies state.'], 'gray'],
    ],
  },
  {
    slug: 'distributed-lock-service',
    title: 'Distributed lock service with fencing tokens',
    description:
      'A Chubby-style lock service on a consensus group, with leases, session keep-alives and monotonically increasing fencing tokens that protect the resource itself.',
    blurb:
      'A lock held by a process that paused for a garbage collection looks valid to it while the lease has already passed to someone else, and two writers corrupt the data. The service keeps locks in a replicated state machine on a five-node consensus group, hands out leases renewed by keep-alives, and attaches a fencing token to every grant that only ever grows. The protected storage rejects writes carrying a token lower than the highest it has seen, so a stale holder cannot do damage.',
    patterns: [
      ['Consensus-backed state', 'Lock state lives in a Raft log replicated on five nodes.'],
      ['Lease with keep-alive', 'Sessions renew every few seconds; a silent client loses its locks.'],
      ['Fencing token', 'Every grant carries a higher number; storage refuses older ones.'],
      ['Leader-only writes', 'Only the Raft leader grants locks; followers redirect clients.'],
      ['Watch notifications', 'Waiters are told when a lock is released instead of polling.'],
    ],
    name: 'Lock service — leases and fencing',
    purpose:
      'Grant each lock to at most one holder at a time and make sure a holder whose lease has silently expired can never again write to the resource the lock protects.',
    nodes: {
      workerA: ['worker', 'Worker A', 0, 0, 'holds lock, token 33'],
      workerB: ['worker', 'Worker B', 0, 2, 'waiting, watch set'],
      leader: ['server', 'Lock leader', 2, 1, 'grants, renews leases', {
        color: 'blue',
        patterns: ['leader-elected'],
        notes: 'Only the leader grants; each grant is a Raft entry whose log index doubles as the fencing token.',
      }],
      follower1: ['server', 'Follower 1', 3, 0, 'Raft follower'],
      follower2: ['server', 'Follower 2', 3, 2, 'Raft follower'],
      log: ['keyvalue', 'Replicated log', 4, 1, 'lock table, sessions'],
      storage: ['database', 'Protected storage', 1, 1, 'rejects stale tokens', { color: 'red' }],
    },
    edges: [
      ['workerA', 'leader', 'keep-alive', { patterns: ['timeout'] }],
      ['workerB', 'leader', 'acquire'],
      ['leader', 'follower1', 'append'],
      ['leader', 'follower2', 'append'],
      ['follower1', 'log', 'apply'],
      ['follower2', 'log', 'apply'],
      ['workerA', 'storage', 'write(33)', { sides: 'bt' }],
      ['workerB', 'storage', 'write(34)', { sides: 'tb', style: 'dashed' }],
    ],
    boxes: [['Consensus group', 'blue', ['leader', 'follower1', 'follower2', 'log']]],
    notes: [
      [['Storage keeps the highest token it has seen', 'and refuses every write below it.'], 'red'],
    ],
  },
  {
    slug: 'dynamo-style-kv-store',
    title: 'Dynamo-style key-value store',
    description:
      'A leaderless, always-writable key-value store with consistent hashing, sloppy quorums, hinted handoff, vector clocks and Merkle-tree anti-entropy.',
    blurb:
      'A shopping cart must accept writes even while servers and network links fail, and can resolve conflicting versions later. The store places keys on a consistent-hash ring with virtual nodes, replicates each key to N nodes, and lets any of them coordinate with tunable R and W quorums. When a replica is down, a neighbour keeps the write as a hint and hands it off later; versions carry vector clocks for conflict detection, and background Merkle-tree comparisons repair replicas that drifted.',
    patterns: [
      ['Consistent hashing', 'Virtual nodes on a ring spread keys and move few on membership change.'],
      ['Quorum reads and writes', 'N=3, W=2, R=2 by default; tuned per table.'],
      ['Hinted handoff', 'A stand-in keeps writes for a down replica and replays them later.'],
      ['Vector clocks', 'Concurrent versions are kept and merged by the application.'],
      ['Anti-entropy', 'Merkle trees find and repair divergent key ranges.'],
      ['Gossip membership', 'Nodes learn the ring and failures from periodic gossip.'],
    ],
    name: 'Dynamo — always writable',
    purpose:
      'Accept every write even during node and network failures, keep N copies of each key, and let replicas converge through read repair, hinted handoff and anti-entropy.',
    nodes: {
      client: ['sdk', 'Client', 0, 1, 'partition-aware'],
      coordinator: ['server', 'Coordinator', 1, 1, 'any node, W=2 R=2', {
        patterns: ['stateless'],
        notes: 'Whichever node receives the request coordinates it: there is no leader, so no failover is ever needed.',
      }],
      nodeA: ['keyvalue', 'Replica A', 2, 0, 'ring position 0x3f'],
      nodeB: ['keyvalue', 'Replica B', 2, 1, 'ring position 0x7a'],
      nodeC: ['keyvalue', 'Replica C', 2, 2, 'down: partitioned', { style: 'dashed', color: 'red' }],
      hint: ['keyvalue', 'Hint holder D', 3, 2, 'keeps hints for C', { color: 'amber' }],
      merkle: ['worker', 'Anti-entropy', 3, 0, 'Merkle tree compare'],
      gossip: ['servicediscovery', 'Gossip', 3, 1, 'membership, ring'],
    },
    edges: [
      ['client', 'coordinator', 'put(k, v)', { patterns: ['retry'] }],
      ['coordinator', 'nodeA', 'replicate'],
      ['coordinator', 'nodeB', 'replicate'],
      ['coordinator', 'hint', 'hinted', { style: 'dashed' }],
      ['hint', 'nodeC', 'handoff', { style: 'dashed' }],
      ['merkle', 'nodeA', 'compare', { dir: 'both' }],
      ['gossip', 'nodeB', 'ring', { style: 'dashed' }],
    ],
    boxes: [['Replicas of k', 'green', ['nodeA', 'nodeB', 'nodeC']]],
    notes: [
      [['C is unreachable: D keeps its writes as hints', 'and hands them over when C returns.'], 'amber'],
    ],
  },
  {
    slug: 'global-multi-leader-db',
    title: 'Global multi-leader database',
    description:
      'A database with a writable leader in every region, asynchronous cross-region replication and conflict resolution by CRDTs and last-writer-wins per field.',
    blurb:
      'Users on three continents want their own writes to be fast, but a single leader puts an ocean between most of them and the database. Each region runs its own leader, commits locally and replicates asynchronously to the others over a replication bus. Concurrent edits of the same record are resolved deterministically, counters and sets through CRDT merges and plain fields through hybrid-logical-clock last-writer-wins, and a global uniqueness service handles the few operations that must never conflict.',
    patterns: [
      ['Multi-leader replication', 'Every region accepts writes and ships them to the others.'],
      ['Conflict-free types', 'Counters and sets merge as CRDTs without losing updates.'],
      ['Hybrid logical clocks', 'Timestamps order concurrent writes consistently in all regions.'],
      ['Home region', 'Each user writes to its nearest region to keep conflicts rare.'],
      ['Escrow for uniqueness', 'Usernames and balances go through one strongly consistent service.'],
    ],
    name: 'Multi-leader — local writes',
    purpose:
      'Give users in every region local write latency, keep all regions converging to the same data after any partition, and never let two regions grant the same unique name.',
    nodes: {
      usEdge: ['users', 'Americas users', 0, 0, 'home region us-east'],
      euEdge: ['users', 'Europe users', 0, 1, 'home region eu-west'],
      apEdge: ['users', 'Asia users', 0, 2, 'home region ap-south'],
      us: ['database', 'Leader us-east', 1, 0, 'local commits, 3 AZs', { patterns: ['replicated'] }],
      eu: ['database', 'Leader eu-west', 1, 1, 'local commits, 3 AZs', { patterns: ['replicated'] }],
      ap: ['database', 'Leader ap-south', 1, 2, 'local commits, 3 AZs', { patterns: ['replicated'] }],
      bus: ['bus', 'Replication bus', 2, 1, 'async, per-region queues', {
        notes: 'Ships committed changes between regions with their hybrid logical clock stamps; lag is usually under a second.',
      }],
      resolver: ['worker', 'Conflict resolver', 3, 1, 'CRDT merge, HLC LWW'],
      unique: ['keyvalue', 'Uniqueness service', 3, 0, 'Spanner-style, global'],
    },
    edges: [
      ['usEdge', 'us', 'write'],
      ['euEdge', 'eu', 'write'],
      ['apEdge', 'ap', 'write'],
      ['us', 'bus', 'ship', { dir: 'both' }],
      ['eu', 'bus', 'ship', { dir: 'both' }],
      ['ap', 'bus', 'ship', { dir: 'both' }],
      ['bus', 'resolver', 'conflicts'],
      ['us', 'unique', 'claim name', { sides: 'tt', patterns: ['timeout'] }],
    ],
    boxes: [['Regional leaders', 'blue', ['us', 'eu', 'ap']]],
    notes: [
      [['Most writes never conflict: users write', 'to their home region. The rest merge.'], 'blue'],
    ],
  },
  {
    slug: 'raft-config-store',
    title: 'Raft-replicated configuration store',
    description:
      'An etcd-style configuration store: a three- or five-node Raft group with a leader, linearisable reads and writes, watches, leases and snapshots.',
    blurb:
      'Service discovery, feature flags and leader election all need a small store that never disagrees with itself, even during a network partition. This store replicates a key-value state machine with Raft: the leader appends each change to its log and commits it once a majority holds it, so a minority partition cannot accept writes. Clients watch key prefixes for changes, attach keys to leases that expire with the client, and the log is compacted into snapshots so new members catch up quickly.',
    patterns: [
      ['Raft consensus', 'A change commits once a majority of the five members has it.'],
      ['Linearisable reads', 'Reads go through the leader with a read index check.'],
      ['Watches', 'Clients stream changes under a prefix instead of polling.'],
      ['Leases', 'Ephemeral keys vanish when their owner stops renewing.'],
      ['Snapshots and compaction', 'Old log entries are folded into snapshots for fast catch-up.'],
    ],
    name: 'Config store — one agreed truth',
    purpose:
      'Store small configuration and coordination data so that every acknowledged write survives the loss of any two of five members and every reader sees the latest committed value.',
    nodes: {
      services: ['k8s', 'Services', 0, 1, 'watch /config/*'],
      leader: ['keyvalue', 'Leader', 1, 1, 'term 12, index 88 120', {
        color: 'blue',
        patterns: ['leader-elected'],
        notes: 'Appends each write to its log and commits it once three of the five members have it on disk.',
      }],
      f1: ['keyvalue', 'Follower 1', 2, 0, 'log matched'],
      f2: ['keyvalue', 'Follower 2', 2, 1, 'log matched'],
      f3: ['keyvalue', 'Follower 3', 2, 2, 'catching up'],
      f4: ['keyvalue', 'Follower 4', 3, 1, 'partitioned', { style: 'dashed', color: 'red' }],
      snapshots: ['backup', 'Snapshots', 3, 2, 'every 10k entries', { patterns: ['backup'] }],
      admin: ['terminal', 'Operators', 0, 0, 'etcdctl, member add'],
    },
    edges: [
      ['services', 'leader', 'put/watch', { dir: 'both' }],
      ['leader', 'f1', 'append'],
      ['leader', 'f2', 'append'],
      ['leader', 'f3', 'append'],
      ['f2', 'f4', 'no quorum', { style: 'dashed', color: 'red' }],
      ['f3', 'snapshots', 'install'],
      ['admin', 'leader', 'membership', { sides: 'rt' }],
    ],
    boxes: [['Raft group of five', 'blue', ['leader', 'f1', 'f2', 'f3', 'f4']]],
    notes: [
      [['A partitioned minority cannot commit:', 'follower 4 waits and then catches up.'], 'red'],
    ],
  },
  {
    slug: 'sharded-sql-vitess-style',
    title: 'Sharded SQL in the style of Vitess',
    description:
      'Horizontal sharding for MySQL: a stateless query router, a topology service, keyspace ranges on primary-replica shards and online resharding without downtime.',
    blurb:
      'A single MySQL primary eventually runs out of write capacity, but rewriting the application for a new database is not an option. The router speaks the MySQL protocol, parses each query, and sends it to the shard that owns the row, scattering and merging only when it must. A topology service records which key ranges live on which shard; each shard is a primary with replicas, and resharding copies a range to new shards, keeps them in sync from the binlog and then switches traffic in seconds.',
    patterns: [
      ['Key-range sharding', 'A vindex maps each customer id to one shard of the keyspace.'],
      ['Stateless routers', 'Any router can serve any query; add more for throughput.'],
      ['Topology service', 'Shard ranges and primaries live in a small consensus store.'],
      ['Online resharding', 'Copy, catch up from the binlog, then switch reads and writes.'],
      ['Read replicas', 'Reads that tolerate lag go to replicas of the shard.'],
    ],
    name: 'Sharded SQL — route by key',
    purpose:
      'Scale writes beyond one MySQL primary by routing every query to the shard that owns its key, and split shards online without the application noticing.',
    nodes: {
      app: ['server', 'Application', 0, 1, 'MySQL driver, unchanged'],
      router: ['proxy', 'Query router', 1, 1, 'vtgate, stateless', { patterns: ['stateless', 'autoscale'] }],
      topo: ['config', 'Topology', 1, 0, 'etcd, shard map'],
      shard1: ['database', 'Shard -80', 2, 0, 'primary + 2 replicas', { patterns: ['replicated'] }],
      shard2: ['database', 'Shard 80-', 2, 2, 'primary + 2 replicas', { patterns: ['replicated'] }],
      newShard: ['database', 'Shard 80-c0', 3, 2, 'copying, binlog catch-up', { style: 'dashed' }],
      newShard2: ['database', 'Shard c0-', 4, 2, 'copying, binlog catch-up', { style: 'dashed' }],
      resharder: ['orchestrator', 'Resharding flow', 3, 1, 'copy, catch up, switch', {
        notes: 'Copies the range, follows the source binlog until the lag is near zero, then switches traffic in seconds.',
      }],
    },
    edges: [
      ['app', 'router', 'SQL'],
      ['router', 'topo', 'shard map', { sides: 'tb' }],
      ['router', 'shard1', 'id < 0x80'],
      ['router', 'shard2', 'id ≥ 0x80'],
      ['shard2', 'newShard', 'binlog', { style: 'dashed', animated: true }],
      ['newShard', 'newShard2', 'split', { style: 'dashed' }],
      ['resharder', 'newShard', 'drive', { sides: 'bt' }],
    ],
    boxes: [['Keyspace customers', 'green', ['shard1', 'shard2']], ['Split of 80-', 'amber', ['newShard', 'newShard2']]],
    notes: [
      [['Queries with the shard key hit one shard;', 'the rest scatter and merge at the router.'], 'green'],
    ],
  },
];
