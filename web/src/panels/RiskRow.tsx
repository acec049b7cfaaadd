import type { RiskFinding } from '../risk';

/** One finding: a severity dot, the title (tagged "live" for lab findings) and the detail below. */
export function RiskRow({ f, onGo }: { f: RiskFinding; onGo?: () => void }) {
  const clickable = onGo !== undefined;
  return (
    <div
      className={clickable ? 'risk-row risk-row-click' : 'risk-row'}
      role={clickable ? 'button' : undefined}
      tabIndex={clickable ? 0 : undefined}
      onClick={onGo}
      onKeyDown={
        clickable
          ? (e) => {
              if (e.key === 'Enter' || e.key === ' ') {
                e.preventDefault();
                onGo();
              }
            }
          : undefined
      }
    >
      <span className={`risk-dot risk-dot-${f.severity}`} />
      <div className="risk-body">
        <div className="risk-title">
          {f.title}
          {f.source === 'live' && <span className="risk-live">live</span>}
        </div>
        <div className="risk-detail">{f.detail}</div>
      </div>
    </div>
  );
}
