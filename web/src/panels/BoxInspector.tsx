import type { Box } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { boxOpacity, fillText, fillValue } from './boxFill';
import { ColorSwatches } from './ColorSwatches';
import { DecisionsSection } from './DecisionsSection';
import { DraftInput } from '../forms/DraftInput';
import { PurposeField } from './PurposeField';
import { LABEL_WEIGHT, LINE_STYLE, Segmented } from './Segmented';
import { SliderField } from './SliderField';
import { absentIf, typedNotes } from './storedValue';
import { withSnapshot } from '../forms/withSnapshot';


const store = () => useDoc.getState();

/** The form of a selected container box. */
export function BoxInspector({ id, box }: { id: string; box: Box }) {
  const patch = (p: Partial<Box>) => store().patchBox(id, p);
  const choose = (p: Partial<Box>) => withSnapshot(() => patch(p));
  const opacity = boxOpacity(box);
  return (
    <div className="box-inspector">
      <div className="insp-title">Container box</div>
      <div className="insp-sub insp-sub-flat">
        {Math.round(box.w)} × {Math.round(box.h)} — components inside move with it
      </div>

      {box.collapsed ? (
        <button type="button" className="btn btn-accent btn-full" onClick={() => store().expandBox(id)}>
          ⊞ Expand group ({box.members?.length ?? 0} inside)
        </button>
      ) : (
        <button type="button" className="btn btn-accent btn-full" onClick={() => store().collapseBox(id)}>
          ⊟ Collapse to one node
        </button>
      )}
      <p className="hint-text">drill-down: collapsed groups show one card; edges re-route to it. CTO view ⇄ engineer view.</p>

      <section className="insp-section">
        <div className="sec-label">LABEL</div>
        <DraftInput
          className="field"
          aria-label="box label"
          placeholder="e.g. VPC · payments team · region A"
          value={box.label ?? ''}
          onFocus={() => store().snapshot()}
          onText={(text) => store().setBoxLabel(id, text)}
        />
      </section>

      <section className="insp-section">
        <div className="sec-label">LABEL WEIGHT</div>
        <Segmented value={box.labelWeight ?? 'normal'} options={LABEL_WEIGHT} onPick={(w) => choose({ labelWeight: absentIf(w, 'normal') })} />
      </section>

      <PurposeField
        label="PURPOSE — WHAT IS THIS ZONE?"
        ariaLabel="box purpose"
        placeholder="e.g. payments team's blast-radius boundary — everything inside shares one on-call rotation and PCI scope."
        value={box.notes}
        onText={(text) => patch({ notes: typedNotes(text) })}
      />

      <section className="insp-section">
        <div className="sec-label">COLOR</div>
        <ColorSwatches value={box.color} onPick={(color) => patch({ color })} />
        <SliderField
          label="fill transparency"
          shown={fillText(opacity)}
          min={0}
          max={50}
          step={1}
          value={Math.round(opacity * 100)}
          onValue={(v) => patch({ opacity: fillValue(v) })}
        />
        <p className="hint-text">slide to 0 for an outline-only zone.</p>
      </section>

      <section className="insp-section">
        <div className="sec-label">BORDER</div>
        <Segmented value={box.style ?? 'solid'} options={LINE_STYLE} onPick={(s) => choose({ style: absentIf(s, 'solid') })} />
      </section>

      <DecisionsSection kind="box" id={id} />
      <button type="button" className="btn btn-danger btn-full" onClick={() => store().removeSelection()}>
        Delete box
      </button>
    </div>
  );
}
