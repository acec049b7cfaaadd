// The landing page's product copy, rendered in order.

export const LANDING_PILLARS: [string, string][] = [
  ['Draw the system', 'Drop services, queues, caches and databases on a canvas, or start from one of fifty reference designs.'],
  ['Declare what must hold', 'Write the journeys that matter as flows, and the guarantees each one promises: no lost order, no double charge.'],
  ['Break it on purpose', 'Verify replays every flow against crashes, partitions and slow links, and shows the exact trace when a guarantee breaks.'],
];

export const LANDING_DEEP_SECTIONS: { eyebrow: string; title: string; body: string }[] = [
  {
    eyebrow: 'Verify engine',
    title: 'Failure scenarios, checked before production finds them',
    body: 'A deterministic simulator runs each flow through every failure scenario your diagram implies. A broken guarantee comes with its timed trace and the component to fix, and the same diagram gives the same verdict every time.',
  },
  {
    eyebrow: 'AI co-designer',
    title: 'Describe the product, compare two architectures',
    body: 'The copilot proposes approaches with their trade-offs, builds each as its own tab and has them reviewed. Every change it makes is a proposal you keep or discard, never a silent edit.',
  },
  {
    eyebrow: 'AI advisor',
    title: 'A reviewer that reads your diagram, not a template',
    body: 'The advisor names the gaps it sees (a missing retry budget, a single writer, an unbounded queue) with the pattern that closes each one, and adapts its advice when you explain your constraints.',
  },
  {
    eyebrow: 'Real-run lab',
    title: 'From a drawing to traffic on your own machine',
    body: 'Start the diagram as real processes, push load through it, kill a component and watch the errors ripple. Measured latencies flow back into the diagram as contract values with their provenance.',
  },
];

export const SOLUTIONS: [string, string][] = [
  ['Staff and principal engineers', 'Turn a design review into a run: the guarantees, the failure that breaks them and the fix, in one shareable diagram.'],
  ['Platform teams', 'Keep the reference architectures of your organisation as living diagrams that anyone can verify against their own changes.'],
  ['Engineering managers', 'See which designs are ready, which carry known risks, and why, without reading a forty-page document.'],
  ['Interview candidates and students', 'Practise system design against a simulator that answers back, instead of a whiteboard that always agrees.'],
];

export const USE_CASES: [string, string][] = [
  ['Design reviews', 'Share a link; reviewers open the diagram read-only and see every verdict.'],
  ['Incident follow-ups', 'Reproduce the failure as a scenario and prove the remediation holds.'],
  ['Migrations', 'Compare the old and new topology side by side with a diff of every component.'],
  ['Capacity planning', 'Risk rules flag hot spots from the rates and latencies you write down.'],
  ['Onboarding', 'New engineers explore the real system map, with notes and runbooks on each component.'],
  ['Architecture decisions', 'Record each decision beside the components it shaped.'],
  ['Teaching', 'Classic distributed-systems designs as runnable examples, from Raft to hinted handoff.'],
];

export const FAQ_ITEMS: [string, string][] = [
  ['Where does my data live?', 'In your browser first: every diagram is stored locally. Signing in adds a cloud copy so the same library appears on every browser you use.'],
  ['Do my AI keys ever reach the site?', 'No. Keys you bring stay in your browser (or the system keychain in the desktop app) and requests go from your machine to your provider.'],
  ['Can the AI draw a diagram for me?', 'Yes: describe the product and the copilot builds candidate architectures as tabs. Each is an ordinary diagram you can edit, verify and share.'],
  ['Are verdicts decided by the AI?', 'Never. Verification and risk findings come from deterministic engines; the AI only proposes designs and explains findings.'],
];
