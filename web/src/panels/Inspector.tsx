import './panels.css';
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

function useRoute(): InspectorRoute {
  const labOpen = useUi((s) => s.lab.open);
  const diffActive = useUi((s) => s.diffView !== null);
  const multi = useDoc((s) => s.multi);
  const selection = useDoc((s) => s.selection);
  const advisorOpen = useAdvisor((s) => s.open);
  const doc = useDoc((s) => s.doc);
  return inspectorRoute({ labOpen, advisorOpen, multi, diffActive, selection, doc });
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
  const shown = 'id' in route ? `${route.kind}:${route.id}` : route.kind;
  return (
    <div key={shown} className="inspector" data-route={route.kind}>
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
