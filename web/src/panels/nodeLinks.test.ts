import { describe, expect, it } from 'vitest';
import { webLink, withLink } from './nodeLinks';

describe('webLink', () => {
  it.each([
    ['https://grafana.example/d/1', 'https://grafana.example/d/1'],
    ['http://wiki.local/runbook', 'http://wiki.local/runbook'],
    ['HTTPS://Example.com', 'https://example.com/'],
    ['javascript:alert(1)', null],
    ['data:text/html,hi', null],
    ['ftp://files.example', null],
    ['example.com/no-scheme', null],
    ['', null],
    [undefined, null],
  ])('%s → %s', (text, href) => {
    expect(webLink(text)).toBe(href);
  });
});

describe('withLink', () => {
  it('stores the text trimmed and keeps the other links', () => {
    expect(withLink({ repo: 'https://git/x' }, 'dashboard', '  https://dash  ')).toEqual({
      repo: 'https://git/x',
      dashboard: 'https://dash',
    });
  });

  it('removes a key whose text is blank, and the whole member when none is left', () => {
    expect(withLink({ repo: 'a', docs: 'b' }, 'repo', '   ')).toEqual({ docs: 'b' });
    expect(withLink({ docs: 'b' }, 'docs', '')).toBeUndefined();
    expect(withLink(undefined, 'runbook', '')).toBeUndefined();
  });
});
