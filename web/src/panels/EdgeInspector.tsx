import type { Edge } from '@vantrel/document';
import { EDGE_PATTERNS } from '../catalog';
import { recordOf, useDoc } from '../store/useDoc';
import { ColorSwatches } from './ColorSwatches';
import { DecisionsSection } from './DecisionsSection';
import { DraftInput } from '../forms/DraftInput';
import { motionOf, motionPatch, type Motion } from './edgeMotion';
import { PatternGrid } from './PatternGrid';
import { PurposeField } from './PurposeField';
import { LABEL_WEIGHT, LINE_STYLE, Segmented } from './Segmented';
import { absentIf, typedNotes } from './storedValue';
import { withSnapshot } from '../forms/withSnapshot';

const SHAPE = [{ key: 'orthogonal', label: '⌐ ortho' }, { key: 'curved', label: '∿ curved' }, { key: 'straight', label: '╱ straight' }] as const;
const MOTION = [{ key: 'static', label: '— static' }, { key: 'slow', label: '› slow' }, { key: 'mid', label: '» mid' }, { key: 'fast', label: '»» fast' }] as const;
const HEADS = [{ key: 'end', label: '→ one-way' }, { key: 'both', label: '↔ both ways' }, { key: 'none', label: '— plain line' }] as const;

const store = () => useDoc.getState();

/** The form of a selected connection; nothing once the edge is gone. */
export function EdgeInspector({ id }: { id: string }) {
  const edge = useDoc((s) => recordOf(s.doc.edges, id));
  const from = useDoc((s) => (edge ? recordOf(s.doc.nodes, edge.from)?.label : undefined)) ?? '?';
  const to = useDoc((s) => (edge ? recordOf(s.doc.nodes, edge.to)?.label : undefined)) ?? '?';
  if (!edge) return null;
  const patch = (p: Partial<Edge>) => store().patchEdge(id, p);
  const choose = (p: Partial<Edge>) => withSnapshot(() => patch(p));

  return (
    <div className="edge-inspector">
      <div className="insp-title">Connection</div>
      <div className="insp-sub insp-sub-flat">
        {from} → {to}
      </div>

      <section className="insp-section">
        <div className="sec-label">LABEL</div>
        <DraftInput
          className="field"
          aria-label="connection label"
          spellCheck={false}
          placeholder="e.g. REST · publishes OrderPlaced"
          value={edge.label ?? ''}
          onFocus={() => store().snapshot()}
          onText={(text) => store().setEdgeLabel(id, text)}
        />
        <p className="hint-text">or double-click the arrow on canvas — drag the label to reposition it.</p>
      </section>

      <section className="insp-section">
        <div className="sec-label">LABEL WEIGHT</div>
        <Segmented value={edge.labelWeight ?? 'normal'} options={LABEL_WEIGHT} onPick={(w) => choose({ labelWeight: absentIf(w, 'normal') })} />
      </section>

      <PurposeField
        label="PURPOSE — WHAT TRAVELS HERE?"
        ariaLabel="connection purpose"
        placeholder="e.g. checkout REST calls; carries OrderPlaced events at ~50/s peak; must stay under 20ms."
        value={edge.notes}
        onText={(text) => patch({ notes: typedNotes(text) })}
        hint="the AI reviewer & flow drafting read this to understand the connection's intent."
      />

      <section className="insp-section">
        <div className="sec-label">CALL PATTERNS — HOW IS THIS CALL PROTECTED?</div>
        <PatternGrid defs={EDGE_PATTERNS} active={edge.patterns} onToggle={(patterns) => patch({ patterns })} />
        <p className="hint-text">drawn as small badges on the arrow — resilience is a property of the call, not a box in the topology.</p>
      </section>

      <section className="insp-section">
        <div className="sec-label">LINE SHAPE</div>
        <Segmented value={edge.curve ?? 'orthogonal'} options={SHAPE} onPick={(c) => choose({ curve: absentIf(c, 'orthogonal') })} />
      </section>

      <section className="insp-section">
        <div className="sec-label">LINE STYLE</div>
        <Segmented value={edge.style ?? 'solid'} options={LINE_STYLE} onPick={(s) => choose({ style: absentIf(s, 'solid') })} />
        <p className="hint-text">dashed conventionally marks async / message flow.</p>
      </section>

      <section className="insp-section">
        <div className="sec-label">MOTION</div>
        <Segmented<Motion> value={motionOf(edge)} options={MOTION} onPick={(m) => choose(motionPatch(m))} />
        <p className="hint-text">traffic flows along the arrow — great for demos &amp; reviews.</p>
      </section>

      <section className="insp-section">
        <div className="sec-label">ARROWHEADS</div>
        <Segmented value={edge.dir ?? 'end'} options={HEADS} onPick={(d) => choose({ dir: d === 'end' ? undefined : d })} />
      </section>

      <section className="insp-section">
        <div className="sec-label">COLOR</div>
        <ColorSwatches value={edge.color} onPick={(color) => patch({ color })} />
      </section>

      <DecisionsSection kind="edge" id={id} />
      <button type="button" className="btn btn-danger btn-full" onClick={() => store().removeSelection()}>
        Delete edge
      </button>
    </div>
  );
}
