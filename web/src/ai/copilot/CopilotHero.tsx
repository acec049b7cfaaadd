import { useState, type KeyboardEvent } from 'react';
import { mapSize } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { useCopilot } from './useCopilot';
import { SparkleIcon } from './SparkleIcon';
import { EXAMPLE_PROMPTS } from './examplePrompts';
import { passDropThrough } from './passDropThrough';
import './copilot.css';

// The store's maps list their keys once per map; Object.keys walks every record of a large one each edit.
const isBlank = (m: Record<string, unknown> | undefined) => m === undefined || mapSize(m) === 0;

/** The prompt box over an empty canvas: a requirement typed here opens the panel and asks for approaches. */
export function CopilotHero() {
  const blank = useDoc((s) => isBlank(s.doc.nodes) && isBlank(s.doc.texts) && isBlank(s.doc.boxes));
  const open = useCopilot((s) => s.open);
  const shareView = useUi((s) => s.shareView);
  const [text, setText] = useState('');
  if (!blank || open || shareView) return null;

  const submit = (value: string) => {
    const trimmed = value.trim();
    if (trimmed === '') return;
    useCopilot.getState().setOpen(true);
    void useCopilot.getState().send(trimmed);
    setText('');
  };
  const onKey = (e: KeyboardEvent) => {
    e.stopPropagation();
    if (e.key === 'Enter') {
      e.preventDefault();
      submit(text);
    }
  };

  return (
    <div className="cop-hero" {...passDropThrough}>
      <h2>Describe your system — get an architecture you can run</h2>
      <p>The AI proposes, you decide. Or skip it and drag components from the left.</p>
      <div className="cop-herobox">
        <SparkleIcon size={16} />
        <input
          value={text}
          placeholder="a food delivery app on AWS with async order processing…"
          aria-label="describe your system"
          onChange={(e) => setText(e.target.value)}
          onKeyDown={onKey}
        />
        <button className="btn btn-primary-cta" onClick={() => submit(text)}>
          Draft it
        </button>
      </div>
      <div className="cop-chips">
        {EXAMPLE_PROMPTS.map((p) => (
          <button key={p} className="cop-chip" onClick={() => submit(p)}>
            {p}
          </button>
        ))}
        <a className="cop-chip" href="/templates/">
          or start from one of 50 templates →
        </a>
      </div>
    </div>
  );
}
