import { useSyncExternalStore } from 'react';
import type { Node } from '@vantrel/document';
import { ICON_BY_KEY, ICON_GROUPS, NODE_PATTERNS, iconsVersion, subscribeIcons } from '../catalog';
import { NODE_H, NODE_H_RANGE, NODE_W, NODE_W_RANGE } from '../geometry';
import { isClient } from '../risk';
import { assumedCount, useDoc } from '../store/useDoc';
import { ColorSwatches } from './ColorSwatches';
import { CLIENT_CONTRACT_FIELDS, SERVICE_CONTRACT_FIELDS, assumptionHint } from './contractFields';
import { ContractSlider } from './ContractSlider';
import { DecisionsSection } from './DecisionsSection';
import { IconArt } from './IconArt';
import { LabelInput } from './LabelInput';
import { LinksSection } from './LinksSection';
import { NodeRisks } from './NodeRisks';
import { NumberField } from './NumberField';
import { PatternGrid } from './PatternGrid';
import { Segmented } from './Segmented';
import { useSliderGesture } from './useSliderGesture';
import { withSnapshot } from '../forms/withSnapshot';

export const RUNTIMES = ['—', 'Java · Spring', 'Node.js', 'Go', 'Python', 'C# · .NET', 'Rust', 'Elixir'] as const;

const STYLE_OPTIONS = [
  { key: 'solid', label: '── solid' },
  { key: 'dashed', label: '╌╌ planned' },
] as const;

const actions = () => useDoc.getState();
const snapshot = () => actions().snapshot();

/** The form of a selected node. */
export function NodeInspector({ id, node }: { id: string; node: Node }) {
  // The catalogue changes in place when a pack loads or goes: its counter re-renders the head and the type list.
  useSyncExternalStore(subscribeIcons, iconsVersion);
  const icon = ICON_BY_KEY[node.type];
  const client = isClient(node);
  const fields = client ? CLIENT_CONTRACT_FIELDS : SERVICE_CONTRACT_FIELDS;
  const patch = (p: Partial<Node>) => actions().patchNode(id, p);
  const opacity = Math.round((node.opacity ?? 1) * 100);
  const opacityGesture = useSliderGesture();

  return (
    <div className="node-inspector">
      <div className="insp-head">
        {icon && (
          <span className="insp-icon">
            <IconArt icon={icon} />
          </span>
        )}
        <LabelInput id={id} label={node.label} />
      </div>
      <div className="insp-sub">
        {icon?.category ?? '?'} · {icon?.label ?? node.type}
      </div>

      <section className="insp-section">
        <div className="sec-label">CONTRACT</div>
        {fields.map((f) => (
          <ContractSlider key={f.key} id={id} node={node} field={f} />
        ))}
        <p className="hint-text">{assumptionHint(assumedCount(node))}</p>
      </section>

      <section className="insp-section">
        <div className="sec-label">COMPONENT TYPE</div>
        <select
          className="field"
          aria-label="component type"
          value={node.type}
          onChange={(e) => {
            const type = e.target.value;
            withSnapshot(() => patch({ type }));
          }}
        >
          {/* A type whose pack is not loaded stays selected as itself instead of showing the first entry. */}
          {!icon && (
            <option value={node.type} disabled>
              {node.type}
            </option>
          )}
          {ICON_GROUPS.map((g) => (
            <optgroup key={g.name} label={g.name}>
              {g.icons.map((i) => (
                <option key={i.key} value={i.key}>
                  {i.label}
                </option>
              ))}
            </optgroup>
          ))}
        </select>
      </section>

      <section className="insp-section">
        <div className="sec-label">APPEARANCE</div>
        <ColorSwatches value={node.color} onPick={(color) => patch({ color })} />
        <div className="insp-gap">
          <Segmented
            value={node.style ?? 'solid'}
            options={STYLE_OPTIONS}
            onPick={(style) => withSnapshot(() => patch({ style: style === 'solid' ? undefined : style }))}
          />
        </div>
        <label className="range-field">
          <span>opacity</span>
          <span className="range-value">{opacity}%</span>
          <input
            type="range"
            aria-label="opacity"
            min={20}
            max={100}
            step={5}
            value={opacity}
            {...opacityGesture.handlers}
            onChange={(e) => {
              const percent = Number(e.target.value);
              opacityGesture.change(() => actions().setNodeOpacity(id, percent / 100));
            }}
          />
        </label>
      </section>

      <section className="insp-section">
        <div className="sec-label">
          SIZE
          {(node.w !== undefined || node.h !== undefined) && (
            <button
              type="button"
              className="btn-reset"
              title="reset to default size"
              onClick={() => withSnapshot(() => patch({ w: undefined, h: undefined }))}
            >
              ↺
            </button>
          )}
        </div>
        <div className="num-row">
          <NumberField label="w" value={node.w ?? NODE_W} step={8} {...NODE_W_RANGE} onStart={snapshot} onValue={(w) => actions().resizeNode(id, { w })} />
          <NumberField label="h" value={node.h ?? NODE_H} step={8} {...NODE_H_RANGE} onStart={snapshot} onValue={(h) => actions().resizeNode(id, { h })} />
        </div>
        <p className="hint-text">or drag the corner handle when selected.</p>
      </section>

      <section className="insp-section">
        <div className="sec-label">POSITION</div>
        <div className="num-row">
          <NumberField label="x" value={node.x} step={8} onStart={snapshot} onValue={(x) => actions().moveNode(id, x, node.y)} />
          <NumberField label="y" value={node.y} step={8} onStart={snapshot} onValue={(y) => actions().moveNode(id, node.x, y)} />
        </div>
      </section>

      {!client && (
        <>
          <section className="insp-section">
            <div className="sec-label">RUNTIME / STACK</div>
            <select
              className="field"
              aria-label="runtime"
              value={node.runtime ?? '—'}
              onChange={(e) => {
                const runtime = e.target.value;
                withSnapshot(() => actions().setRuntime(id, runtime));
              }}
            >
              {/* A runtime written elsewhere stays shown as itself. */}
              {node.runtime !== undefined && !(RUNTIMES as readonly string[]).includes(node.runtime) && (
                <option value={node.runtime}>{node.runtime}</option>
              )}
              {RUNTIMES.map((r) => (
                <option key={r} value={r}>
                  {r}
                </option>
              ))}
            </select>
          </section>

          <section className="insp-section">
            <div className="sec-label">PURPOSE — WHAT DOES THIS DO?</div>
            <textarea
              className="field"
              aria-label="purpose"
              spellCheck={false}
              placeholder="e.g. Order service. Writes orders to Postgres, publishes OrderPlaced, calls payment gateway synchronously."
              value={node.notes ?? ''}
              onFocus={snapshot}
              onChange={(e) => actions().setNotes(id, e.target.value)}
            />
            <p className="hint-text">the AI reviewer reads this — and later, the semantic compiler derives flows &amp; invariants from it.</p>
          </section>

          <section className="insp-section">
            <div className="sec-label">OPERATIONAL PATTERNS</div>
            <PatternGrid defs={NODE_PATTERNS} active={node.patterns} onToggle={(patterns) => patch({ patterns })} />
            <p className="hint-text">how this component is operated — drawn as badges under it, not as separate boxes.</p>
          </section>
        </>
      )}

      <NodeRisks id={id} />
      <LinksSection id={id} node={node} />
      <DecisionsSection kind="node" id={id} />
      <button type="button" className="btn btn-danger btn-full" onClick={() => actions().removeSelection()}>
        Delete node
      </button>
    </div>
  );
}
