/** The three dots of a copilot that is waiting for the model. */
export function BusyDots() {
  return (
    <span className="cop-dots" aria-hidden="true">
      <i />
      <i />
      <i />
    </span>
  );
}
