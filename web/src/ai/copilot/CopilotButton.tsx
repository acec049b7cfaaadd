import { useCopilot } from './useCopilot';
import { SparkleIcon } from './SparkleIcon';
import './copilot.css';

/** The top bar's switch of the copilot panel. */
export function CopilotButton() {
  const open = useCopilot((s) => s.open);
  return (
    <button
      className={open ? "btn cop-btn btn-advisor-on" : "btn cop-btn"}
      title="AI co-designer: describe a system to draft it, or ask for changes to this one"
      aria-pressed={open}
      onClick={() => useCopilot.getState().toggle()}
    >
      <SparkleIcon size={13} />
      Copilot
    </button>
  );
}
