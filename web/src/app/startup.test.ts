// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';

vi.mock('./boot', () => ({ boot: async () => undefined }));

import { isEditorHost, markNoIndex } from './startup';

describe('start-up', () => {
  it.each([
    ['editor.vantrel.app', false, true],
    ['editor.localhost', false, true],
    ['vantrel.app', false, false],
    ['myeditor.vantrel.app', false, false],
    ['vantrel.app', true, true],
  ])('host %s (shell %s) is an editor host: %s', (host, shell, expected) => {
    expect(isEditorHost(host, shell)).toBe(expected);
  });

  it('leaves exactly one robots mark, "noindex, nofollow", in place of the page shell\'s own', () => {
    document.head.innerHTML = '<meta name="robots" content="index, follow">';
    markNoIndex();
    const marks = [...document.head.querySelectorAll('meta[name="robots"]')].map((m) => m.getAttribute('content'));
    expect(marks).toEqual(['noindex, nofollow']);
  });
});
