import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';

/** Shown over a read-only shared document; leaving it reloads the page on the default route. */
export function ShareBanner() {
  const leave = () => {
    useUi.getState().setShareView(false);
    history.replaceState(history.state, '', '/');
    location.reload();
  };
  return (
    <div className="flowrec-banner">
      read-only shared view — changes won't be saved.{' '}
      <button className="btn btn-mini" onClick={leave}>
        open my editor
      </button>
    </div>
  );
}

export function FlowRecBanner({ flowId }: { flowId: string }) {
  const name = useDoc((s) => s.doc.flows?.[flowId]?.name) ?? 'flow';
  return (
    <div className="flowrec-banner">
      <span className="flowrec-dot" /> recording “{name}” — click components in the order the journey travels{' '}
      <button className="btn btn-mini" onClick={() => useUi.getState().setFlowRec(null)}>
        done
      </button>
    </div>
  );
}
