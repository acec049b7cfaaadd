import { lazyView } from '../../shared/lazyView';
import { useCopilot } from './useCopilot';
import { SparkleIcon } from './SparkleIcon';
import { BusyDots } from './BusyDots';
import './copilot.css';

/** The open panel, loaded when first opened (or after the first frame). */
export const copilotChat = lazyView(() => import('./CopilotChat').then((m) => m.CopilotChat), {
  what: 'the copilot chat',
  reset: { label: 'clear conversation', run: () => useCopilot.getState().clear() },
  frame: 'cop-panel',
});

/** The chat panel over the canvas, or its restore button while closed. */
export function CopilotPanel() {
  const open = useCopilot((s) => s.open);
  const busy = useCopilot((s) => s.busy);
  const messages = useCopilot((s) => s.messages);
  if (open) return <copilotChat.View />;
  if (messages.length === 0) return null;
  return (
    <button className="cop-pill-restore" title="reopen the copilot chat" onClick={() => useCopilot.getState().setOpen(true)}>
      <SparkleIcon size={13} />
      Copilot
      {busy ? <BusyDots /> : <span className="cop-pill-count">{messages.filter((m) => m.kind !== 'status').length}</span>}
    </button>
  );
}
