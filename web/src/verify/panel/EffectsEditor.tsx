import { useContext, useEffect, useRef, useState } from 'react';
import { EffectKind, type Effect } from '@vantrel/document';
import { effectText } from './flowTexts';
import { withEffect, withoutEffect } from './flowEdits';
import { PendingEffectsContext } from './pendingEffects';

/** Chips for one list of effects and a row that adds one; `comp` marks a compensation list. */
export function EffectsEditor({ effects, onChange, comp = false }: { effects: readonly Effect[]; onChange: (list: Effect[]) => void; comp?: boolean }) {
  const [kind, setKind] = useState<EffectKind>(comp ? 'refund' : 'write');
  const [target, setTarget] = useState('');
  const add = () => {
    const list = withEffect(effects, kind, target);
    if (!list) return;
    onChange(list);
    setTarget('');
  };
  const latestAdd = useRef(add);
  latestAdd.current = add;
  const pending = useContext(PendingEffectsContext);
  useEffect(() => pending?.hold(() => latestAdd.current()), [pending]);
  return (
    <div className="fx-editor">
      {effects.length > 0 && (
        <div className="fx-chips">
          {effects.map((e, i) => (
            <span key={i} className={comp ? 'fx-chip fx-chip-comp' : 'fx-chip'}>
              {effectText(e)}
              <button type="button" className="fx-x" title="remove effect" onClick={() => onChange(withoutEffect(effects, i))}>
                ×
              </button>
            </span>
          ))}
        </div>
      )}
      <div className="fx-add">
        <select className="field" aria-label="effect kind" value={kind} onChange={(e) => setKind(e.target.value as EffectKind)}>
          {EffectKind.options.map((k) => (
            <option key={k} value={k}>
              {k}
            </option>
          ))}
        </select>
        <input
          className="field"
          aria-label={comp ? 'compensation target' : 'effect target'}
          placeholder={comp ? 'what it undoes…' : 'target — orders, OrderPlaced…'}
          value={target}
          onChange={(e) => setTarget(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') add();
          }}
        />
        <button type="button" className="btn btn-mini" disabled={target.trim() === ''} onClick={add}>
          ＋
        </button>
      </div>
    </div>
  );
}
