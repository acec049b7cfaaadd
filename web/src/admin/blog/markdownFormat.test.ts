import { describe, expect, it } from 'vitest';
import { formatSelection, imageMarkdown, MARKDOWN_TOOLS } from './markdownFormat';

const tool = (title: string) => MARKDOWN_TOOLS.find((t) => t.title === title)!;
const FENCE = '```';

describe('toolbar', () => {
  it.each([
    ['bold', 'a word here', 2, 6, 'a **word** here'],
    ['bold', 'ab', 1, 1, 'a**bold**b'],
    ['italic', 'x', 0, 1, '*x*'],
    ['inline code', 'x', 1, 1, 'x`code`'],
    ['link', 'see docs', 4, 8, 'see [docs](https://)'],
    ['section heading', 'one two', 3, 3, 'one\n\n## Heading two'],
    ['section heading', 'line\nnext', 5, 9, 'line\n## next'],
    ['sub heading', '', 0, 0, '### Heading'],
    ['quote', 'said', 0, 4, '> said'],
    ['code block', 'x', 1, 1, `x\n\n${FENCE}ts\ncode\n${FENCE}`],
    ['divider', 'a\nb', 2, 3, 'a\n\n---\n'],
    ['bullet list', 'one\ntwo', 0, 7, '- one\n- two'],
    ['bullet list', 'a', 1, 1, 'a\n\n- item'],
  ])('%s on %j [%i, %i] gives %j with the caret after the insertion', (title, text, start, end, result) => {
    const t = tool(title);
    const out = formatSelection(text, start, end, t.transform, t.block);
    expect(out.text).toBe(result);
    expect(out.text.slice(out.caret)).toBe(text.slice(end));
  });

  it('has the ten buttons in order', () => {
    expect(MARKDOWN_TOOLS.map((t) => t.label)).toEqual(['B', 'I', 'H2', 'H3', '“ ”', '{ }', '`x`', '—', '🔗', '• list']);
  });

  it.each([
    ['Diagram.PNG', '![Diagram](/i/a.png)'],
    ['archive.tar.gz', '![archive.tar](/i/a.png)'],
    ['v2.0', '![v2.0](/i/a.png)'],
    ['noext', '![noext](/i/a.png)'],
  ])('an upload named %s inserts %s', (name, md) => {
    expect(imageMarkdown(name, '/i/a.png')).toBe(md);
  });
});
