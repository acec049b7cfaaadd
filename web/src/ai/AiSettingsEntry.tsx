import { useState } from 'react';
import { AiSettingsPanel } from './AiSettingsPanel';

/** A "⚙ AI settings" button at the stage's corner that shows the provider form above it. */
export function AiSettingsEntry() {
  const [open, setOpen] = useState(false);
  return (
    <div className="ai-entry">
      {open && (
        <div className="ai-entry-pop" role="dialog" aria-label="AI settings">
          <AiSettingsPanel onClose={() => setOpen(false)} />
        </div>
      )}
      <button
        className="ai-entry-btn"
        title="AI provider: local model / your own key / built-in"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      >
        ⚙ AI settings
      </button>
    </div>
  );
}
