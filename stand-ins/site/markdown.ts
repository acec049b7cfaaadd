// The blog's markdown to HTML, as the site renders a post's body. Text is escaped; a block that starts
// with "<" is raw HTML and passes through as CommonMark lets it, so the pages that show the result must
// sanitise it themselves.

const escapeHtml = (text: string) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** Inline markup of one block's text: code spans, images, links, bold, italic. */
export function renderInline(text: string): string {
  const parts = text.split(/(`[^`]+`)/);
  return parts
    .map((part, i) => {
      if (i % 2 === 1) return `<code>${escapeHtml(part.slice(1, -1))}</code>`;
      return escapeHtml(part)
        .replace(/!\[([^\]]*)\]\(([^)\s]+)\)/g, '<img src="$2" alt="$1">')
        .replace(/\[([^\]]+)\]\(([^)\s]+)\)/g, '<a href="$2">$1</a>')
        .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>')
        .replace(/\*([^*]+)\*/g, '<em>$1</em>');
    })
    .join('');
}

type Block = { kind: 'code'; lang: string; lines: string[] } | { kind: 'lines'; lines: string[] };

/** Splits the text into fenced code blocks and runs of lines separated by blank lines. */
function blocks(md: string): Block[] {
  const out: Block[] = [];
  let run: string[] = [];
  let code: { lang: string; lines: string[] } | null = null;
  const flush = () => {
    if (run.length) out.push({ kind: 'lines', lines: run });
    run = [];
  };
  for (const line of md.replace(/\r\n?/g, '\n').split('\n')) {
    if (code) {
      if (/^```\s*$/.test(line)) {
        out.push({ kind: 'code', ...code });
        code = null;
      } else code.lines.push(line);
    } else if (line.startsWith('```')) {
      flush();
      code = { lang: line.slice(3).trim(), lines: [] };
    } else if (line.trim() === '') flush();
    else run.push(line);
  }
  if (code) out.push({ kind: 'code', ...code });
  flush();
  return out;
}

function renderLines(lines: string[]): string {
  const first = lines[0];
  if (first.startsWith('<')) return lines.join('\n');
  const heading = /^(#{1,6})\s+(.*)$/.exec(first);
  if (heading && lines.length === 1) return `<h${heading[1].length}>${renderInline(heading[2])}</h${heading[1].length}>`;
  if (lines.length === 1 && /^(-{3,}|\*{3,})$/.test(first.trim())) return '<hr>';
  if (lines.every((l) => l.startsWith('>'))) {
    return `<blockquote>${renderLines(lines.map((l) => l.replace(/^>\s?/, '')))}</blockquote>`;
  }
  if (lines.every((l) => /^[-*]\s+/.test(l))) {
    return `<ul>${lines.map((l) => `<li>${renderInline(l.replace(/^[-*]\s+/, ''))}</li>`).join('')}</ul>`;
  }
  if (lines.every((l) => /^\d+\.\s+/.test(l))) {
    return `<ol>${lines.map((l) => `<li>${renderInline(l.replace(/^\d+\.\s+/, ''))}</li>`).join('')}</ol>`;
  }
  if (heading) return renderLines([first]) + renderLines(lines.slice(1));
  return `<p>${renderInline(lines.join('\n'))}</p>`;
}

export function renderMarkdown(md: string): string {
  return blocks(md)
    .map((b) =>
      b.kind === 'code'
        ? `<pre><code${b.lang ? ` class="language-${escapeHtml(b.lang)}"` : ''}>${escapeHtml(b.lines.join('\n'))}</code></pre>`
        : renderLines(b.lines),
    )
    .join('\n');
}

export { escapeHtml };
