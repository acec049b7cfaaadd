import './panels.css';
import { useDeferredValue, useMemo } from 'react';
import { advisorPanel, useAdvisor } from '../ai/advisor';
import { labPanel } from '../risk';
import { recordOf } from '../store/useDoc';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { BoxInspector } from './BoxInspector';
import { DiffPanel } from './DiffPanel';
import { DocumentInspector } from './DocumentInspector';
import { EdgeInspector } from './EdgeInspector';
import { inspectorRoute, type InspectorRoute } from './inspectorRoute';
import { MultiInspector } from './MultiInspector';
import { NodeInspector } from './NodeInspector';
import { TextInspector } from './TextInspector';

const routeKey = (route: InspectorRoute) => ('id' in route ? `${route.kind}:${route.id}` : route.kind);

/**
 * What the panel shows. The document sheet, which a delete or Escape brings, is rendered in a task
 * after the change's own (the panel is left as it was until then), so the frame that draws the
 * canvas's change need not wait for it: its render and layout take the desktop window's engine a
 * frame's time. Every other change shows at once.
 */
function useRoute(): InspectorRoute {
  const labOpen = useUi((s) => s.lab.open);
  const diffActive = useUi((s) => s.diffView !== null);
  const multi = useDoc((s) => s.multi);
  const selection = useDoc((s) => s.selection);
  const advisorOpen = useAdvisor((s) => s.open);
  const doc = useDoc((s) => s.doc);
  const route = inspectorRoute({ labOpen, advisorOpen, multi, diffActive, selection, doc });
  const key = routeKey(route);
  // The route object is new each render; one per thing shown, so the deferred value settles.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const same = useMemo(() => route, [key]);
  const later = useDeferredValue(same);
  return same.kind === 'document' ? later : same;
}

function SelectedNode({ id }: { id: string }) {
  const node = useDoc((s) => recordOf(s.doc.nodes, id));
  return node ? <NodeInspector key={id} id={id} node={node} /> : null;
}

function SelectedText({ id }: { id: string }) {
  const item = useDoc((s) => recordOf(s.doc.texts, id));
  return item ? <TextInspector key={id} id={id} item={item} /> : null;
}

function SelectedBox({ id }: { id: string }) {
  const box = useDoc((s) => recordOf(s.doc.boxes, id));
  return box ? <BoxInspector key={id} id={id} box={box} /> : null;
}

/**
 * The right-hand panel: the form for whatever is selected, the multiple-selection summary, the diff
 * panel, or the document sheet; the lab panel or the advisor panel takes its place while open.
 */
export function Inspector() {
  const route = useRoute();
  if (route.kind === 'lab') return <labPanel.View />;
  if (route.kind === 'advisor') return <advisorPanel.View />;
  // Keyed by what it shows, so each form starts scrolled to its top.
  return (
    <div key={routeKey(route)} className="inspector" data-route={route.kind}>
      {route.kind === 'node' && <SelectedNode id={route.id} />}
      {route.kind === 'edge' && <EdgeInspector key={route.id} id={route.id} />}
      {route.kind === 'text' && <SelectedText id={route.id} />}
      {route.kind === 'box' && <SelectedBox id={route.id} />}
      {route.kind === 'multi' && <MultiInspector />}
      {route.kind === 'diff' && <DiffPanel />}
      {route.kind === 'document' && <DocumentInspector />}
    </div>
  );
}
