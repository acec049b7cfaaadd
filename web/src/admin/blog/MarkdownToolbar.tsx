import type { ReactNode } from 'react';
import { MARKDOWN_TOOLS } from './markdownFormat';

/** The ten formatting buttons over the markdown area, then whatever the studio adds after them. */
export function MarkdownToolbar({ onFormat, children }: { onFormat: (transform: (s: string) => string, block: boolean) => void; children?: ReactNode }) {
  return (
    <div className="bl-toolbar">
      {MARKDOWN_TOOLS.map((t) => (
        <button key={t.title} type="button" className="btn btn-mini" title={t.title} onClick={() => onFormat(t.transform, t.block)}>
          {t.label}
        </button>
      ))}
      {children}
    </div>
  );
}
