// The landing page's static illustrations.

const HERO_CARDS: [number, number, string, string][] = [
  [16, 40, 'web app', 'React'],
  [152, 40, 'api gateway', 'rate limited'],
  [288, 40, 'orders', 'Go · 3 pods'],
  [424, 40, 'payments', 'idempotent'],
  [288, 150, 'orders db', 'Postgres'],
];
// Edges as [from card, to card, flowing].
const HERO_EDGES: [number, number, boolean][] = [
  [0, 1, true],
  [1, 2, true],
  [2, 3, false],
  [2, 4, false],
  [3, 4, false],
];

function centre(i: number): [number, number] {
  const [x, y] = HERO_CARDS[i];
  return [x + 44, y + 26];
}

export function HeroVisual() {
  return (
    <div className="ld-hero-visual" aria-hidden="true">
      <svg viewBox="0 0 560 250" className="ld-hero-svg">
        {HERO_EDGES.map(([a, b, flowing], i) => {
          const [x1, y1] = centre(a);
          const [x2, y2] = centre(b);
          return <line key={i} x1={x1} y1={y1} x2={x2} y2={y2} className={flowing ? 'ld-edge ld-edge-flow' : 'ld-edge'} />;
        })}
        {HERO_CARDS.map(([x, y, name, sub], i) => {
          const db = i === 4;
          return (
            <g key={name} transform={`translate(${x} ${y})`}>
              <rect width="88" height="52" rx="10" className={db ? 'ld-node ld-node-risk' : 'ld-node'} />
              <text x="44" y="24" textAnchor="middle" className="ld-node-name">
                {name}
              </text>
              <text x="44" y="39" textAnchor="middle" className="ld-node-sub">
                {sub}
              </text>
              {db && (
                <g transform="translate(-10 -10)">
                  <rect width="38" height="18" rx="9" className="ld-risk-pill" />
                  <text x="19" y="12.5" textAnchor="middle" className="ld-risk-text">
                    ⚠ 1
                  </text>
                </g>
              )}
            </g>
          );
        })}
      </svg>
      <div className="ld-verdict">
        <div className="ld-verdict-head">
          <span className="ld-badge-bad">✗ guarantee broken</span>
          <span>“every paid order is stored exactly once”</span>
        </div>
        <div className="ld-verdict-line">orders db down 2 s while payments retries → order stored twice</div>
        <div className="ld-trace">t=120 ms pay · t=180 ms db ✗ · t=2.1 s retry · t=2.2 s duplicate</div>
        <div className="ld-verdict-fix">fix: idempotency key on orders → all 14 scenarios hold ✓</div>
      </div>
    </div>
  );
}

export function DeepVisual({ idx }: { idx: number }) {
  if (idx === 0) {
    return (
      <div className="ld-deep-visual ld-mono" aria-hidden="true">
        <div className="ld-ok">✓ checkout · happy path</div>
        <div className="ld-ok">✓ checkout · cache down</div>
        <div className="ld-ok">✓ checkout · queue slow ×10</div>
        <div className="ld-bad">✗ checkout · payments partitioned</div>
        <div className="ld-trace">t=0 submit → t=40 ms charge → t=3 s timeout → t=3.1 s retry → double charge</div>
      </div>
    );
  }
  if (idx === 1) {
    return (
      <div className="ld-deep-visual" aria-hidden="true">
        <div className="ld-bubble ld-bubble-user">A ticketing site that survives on-sale spikes</div>
        <div className="ld-bubble">
          <strong>A · queue-first</strong> — waiting room and a booking queue; fair, adds seconds of latency.
        </div>
        <div className="ld-bubble">
          <strong>B · reserve-and-expire</strong> — seat holds in a cache with a TTL; fast, needs careful expiry.
        </div>
        <div className="ld-note">Built both as tabs and had each reviewed.</div>
      </div>
    );
  }
  if (idx === 2) {
    return (
      <div className="ld-deep-visual" aria-hidden="true">
        <div className="ld-advice">Gap · the payment call has no timeout budget</div>
        <div className="ld-advice">Pattern · circuit breaker in front of the fraud check</div>
        <div className="ld-bubble ld-bubble-user">Fraud checks must never be skipped.</div>
        <div className="ld-advice ld-advice-ok">Adapted · queue the check and hold the order instead of skipping it</div>
      </div>
    );
  }
  return (
    <div className="ld-deep-visual ld-mono" aria-hidden="true">
      <div className="ld-ok">● api · 410 req/s · p95 38 ms</div>
      <div className="ld-ok">● orders · 395 req/s · p95 61 ms</div>
      <div className="ld-bad">✗ inventory · killed</div>
      <div className="ld-trace">orders 5xx 12% → api 5xx 9% → retries ×2.4</div>
      <div className="ld-note">imported p95 61 ms into orders · measured</div>
    </div>
  );
}
