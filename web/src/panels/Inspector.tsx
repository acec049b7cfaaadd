import './panels.css';
import { AdvisorPanel, useAdvisor } from '../ai/advisor';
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
  const advisorOpen = useAdvisor((s) => s.open);
  const doc = useDoc((s) => s.doc);
  return inspectorRoute({ labOpen, advisorOpen, multi, diffActive, selection, doc });
}

function SelectedNode({ id }: { id: string }) {
  const node = useDoc((s) => recordOf(s.doc.nodes, id));
  return node ? <NodeInspector key={id} id={id} node={node} /> : null;
}

/**
 * The right-hand panel: the form for whatever is selected, or the advisor in its place. The lab panel,
 * the connection, note and box forms, the multiple-selection summary, the diff panel and the document
 * sheet are not part of this build yet; their routes show an empty panel.
 */
export function Inspector() {
  const route = useRoute();
  if (route.kind === 'advisor') return <AdvisorPanel />;
  return (
    <div className="inspector" data-route={route.kind}>
      {route.kind === 'node' && <SelectedNode id={route.id} />}
    </div>
  );
}
