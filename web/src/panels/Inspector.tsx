import './panels.css';
import { LabPanel } from '../risk';
import { recordOf } from '../store/docHistory';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { inspectorRoute, type InspectorRoute } from './inspectorRoute';
import { NodeInspector } from './NodeInspector';

function useRoute(): InspectorRoute {
  const labOpen = useUi((s) => s.lab.open);
  const diffActive = useUi((s) => s.diffView !== null);
  const multi = useDoc((s) => s.multi);
  const selection = useDoc((s) => s.selection);
  const doc = useDoc((s) => s.doc);
  // This build has no advisor panel, so it is never open.
  return inspectorRoute({ labOpen, advisorOpen: false, multi, diffActive, selection, doc });
}

function SelectedNode({ id }: { id: string }) {
  const node = useDoc((s) => recordOf(s.doc.nodes, id));
  return node ? <NodeInspector key={id} id={id} node={node} /> : null;
}

/**
 * The right-hand panel: the form for whatever is selected, or the lab panel in its place. The advisor
 * panel, the connection, note and box forms, the multiple-selection summary, the diff panel and the
 * document sheet are not part of this build yet; their routes show an empty panel.
 */
export function Inspector() {
  const route = useRoute();
  if (route.kind === 'lab') return <LabPanel />;
  return (
    <div className="inspector" data-route={route.kind}>
      {route.kind === 'node' && <SelectedNode id={route.id} />}
    </div>
  );
}
