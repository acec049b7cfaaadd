import type { Node } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { LINK_KINDS, webLink, withLink } from './nodeLinks';

const snapshot = () => useDoc.getState().snapshot();

/** Owner and the repository, dashboard, runbook and docs links of a node. */
export function LinksSection({ id, node }: { id: string; node: Node }) {
  const patch = useDoc.getState().patchNode;
  const chips = LINK_KINDS.flatMap(({ key, label }) => {
    const href = webLink(node.links?.[key]);
    return href ? [{ key, label, href }] : [];
  });
  return (
    <section className="insp-section">
      <div className="sec-label">OWNERSHIP &amp; REALITY LINKS</div>
      {chips.length > 0 && (
        <div className="link-chips">
          {chips.map((c) => (
            <a key={c.key} className="link-chip" href={c.href} target="_blank" rel="noopener noreferrer">
              {c.label} ↗
            </a>
          ))}
        </div>
      )}
      <input
        className="field"
        placeholder="owning team / person"
        value={node.owner ?? ''}
        onFocus={snapshot}
        onChange={(e) => patch(id, { owner: e.target.value.trim() ? e.target.value : undefined })}
      />
      {LINK_KINDS.map(({ key, label }) => (
        <label key={key} className="link-row">
          <span>{label}</span>
          <input
            className="field"
            placeholder="https://…"
            value={node.links?.[key] ?? ''}
            onFocus={snapshot}
            onChange={(e) => patch(id, { links: withLink(node.links, key, e.target.value) })}
          />
        </label>
      ))}
      <p className="hint-text">at incident time the diagram becomes the map: right-click the node → open dashboard.</p>
    </section>
  );
}
