import { useEffect, useState } from 'react';
import { useDoc } from '../store/useDoc';

/**
 * The node's label field. It keeps its own text so a blank label can be typed through; a blank
 * text never reaches the document and is replaced by the stored label when the field is left.
 */
export function LabelInput({ id, label }: { id: string; label: string }) {
  const [text, setText] = useState(label);
  const [focused, setFocused] = useState(false);

  useEffect(() => {
    if (!focused) setText(label);
  }, [id, label, focused]);

  return (
    <input
      className="insp-label"
      aria-label="component label"
      value={text}
      onFocus={() => {
        setFocused(true);
        useDoc.getState().snapshot();
      }}
      onBlur={() => {
        setFocused(false);
        setText(label);
      }}
      onChange={(e) => {
        const next = e.target.value;
        setText(next);
        if (next.trim() !== '') useDoc.getState().renameNode(id, next);
      }}
    />
  );
}
