// @vitest-environment happy-dom
import { Profiler } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import type { Document } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { InlineEditor } from './InlineEditor';

const doc: Document = {
  docVersion: 1,
  id: 'd',
  name: '',
  nodes: { a: { type: 'server', label: 'API', x: 100, y: 40 } },
  edges: {},
  meta: { createdAt: '', modifiedAt: '' },
};

beforeEach(() => {
  useDoc.getState().replaceDoc(doc);
  useUi.getState().setEditing(null);
  useUi.getState().setView({ x: 0, y: 0, z: 1 });
});
afterEach(cleanup);

/** The editor under a profiler that counts its commits. */
function renderCounted() {
  const commits = { count: 0 };
  const view = render(
    <Profiler id="editor" onRender={() => void commits.count++}>
      <InlineEditor />
    </Profiler>,
  );
  return { ...view, commits };
}

describe('InlineEditor', () => {
  it('with no field open, neither a pan nor a document edit renders it again', () => {
    const { container, commits } = renderCounted();
    const before = commits.count;
    act(() => {
      for (let i = 1; i <= 5; i++) useUi.getState().setView({ x: -40 * i, y: -20 * i, z: 1 });
      useDoc.getState().moveNode('a', 120, 60);
    });
    expect(commits.count).toBe(before);
    expect(container.querySelector('textarea')).toBeNull();
  });

  it('an open field follows the view', () => {
    const { container } = renderCounted();
    act(() => useUi.getState().setEditing({ kind: 'node', id: 'a' }));
    const field = () => container.querySelector('textarea')!;
    expect(field().value).toBe('API');
    const left = parseFloat(field().style.left);
    act(() => useUi.getState().setView({ x: -40, y: 0, z: 1 }));
    expect(parseFloat(field().style.left)).toBe(left - 40);
  });
});
