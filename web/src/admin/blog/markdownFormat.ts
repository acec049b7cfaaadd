// The blog studio's formatting: what each toolbar button puts in place of the selection, and where.

export interface FormatTool {
  label: string;
  title: string;
  transform: (s: string) => string;
  /** A block starts a new paragraph when the selection does not start a line. */
  block: boolean;
}

const FENCE = '```';

export const MARKDOWN_TOOLS: FormatTool[] = [
  { label: 'B', title: 'bold', transform: (s) => `**${s || 'bold'}**`, block: false },
  { label: 'I', title: 'italic', transform: (s) => `*${s || 'italic'}*`, block: false },
  { label: 'H2', title: 'section heading', transform: (s) => `## ${s || 'Heading'}`, block: true },
  { label: 'H3', title: 'sub heading', transform: (s) => `### ${s || 'Heading'}`, block: true },
  { label: '“ ”', title: 'quote', transform: (s) => `> ${s || 'quote'}`, block: true },
  { label: '{ }', title: 'code block', transform: (s) => `${FENCE}ts\n${s || 'code'}\n${FENCE}`, block: true },
  { label: '`x`', title: 'inline code', transform: (s) => `\`${s || 'code'}\``, block: false },
  { label: '—', title: 'divider', transform: () => '\n---\n', block: true },
  { label: '🔗', title: 'link', transform: (s) => `[${s || 'text'}](https://)`, block: false },
  {
    label: '• list',
    title: 'bullet list',
    transform: (s) =>
      (s || 'item')
        .split('\n')
        .map((line) => `- ${line}`)
        .join('\n'),
    block: true,
  },
];

/** The text with the selection [start, end) replaced by the transform's result, and the caret after it. */
export function formatSelection(
  text: string,
  start: number,
  end: number,
  transform: (s: string) => string,
  block = false,
): { text: string; caret: number } {
  let inserted = transform(text.slice(start, end));
  if (block && start > 0 && text[start - 1] !== '\n') inserted = `\n\n${inserted}`;
  return { text: text.slice(0, start) + inserted + text.slice(end), caret: start + inserted.length };
}

/** The markdown image of an uploaded file: its name without the last extension, and its address. */
export function imageMarkdown(fileName: string, url: string): string {
  return `![${fileName.replace(/\.[A-Za-z]+$/, '')}](${url})`;
}
