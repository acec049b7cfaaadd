import { RiskRow } from './RiskRow';
import { useRiskFindings } from './useRiskFindings';

/** The findings that target one node; nothing when there are none. */
export function NodeRisks({ id }: { id: string }) {
  const mine = useRiskFindings().filter((f) => f.target === id);
  if (mine.length === 0) return null;
  return (
    <section className="insp-section">
      <div className="sec-label">{`RISKS — ${mine.length} FINDING${mine.length === 1 ? '' : 'S'}`}</div>
      {mine.map((f, i) => (
        <RiskRow key={`${f.source}:${f.id}:${i}`} f={f} />
      ))}
    </section>
  );
}
