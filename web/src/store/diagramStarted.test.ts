// @vitest-environment happy-dom
import { beforeEach, expect, it, vi } from 'vitest';
import { useDoc } from './useDoc';
import { makeDoc } from './testDoc';

const S = () => useDoc.getState();
const fetchMock = vi.fn(() => Promise.resolve(new Response('{}')));

beforeEach(() => {
  sessionStorage.clear();
  fetchMock.mockClear();
  vi.stubGlobal('fetch', fetchMock);
});

const started = () => fetchMock.mock.calls
  .filter((call) => JSON.parse(((call as unknown[])[1] as RequestInit).body as string).name === 'diagram_started').length;

it('reports "diagram_started" once per tab session and document', () => {
  useDoc.setState({ doc: makeDoc({ id: 'doc-a' }), selection: null, multi: null, past: [], future: [] });
  S().addNode('server', 'one', 0, 0);
  S().addNode('server', 'two', 0, 0);
  expect(started()).toBe(0);
  const third = S().addNode('server', 'three', 0, 0);
  expect(started()).toBe(1);

  S().select({ kind: 'node', id: third });
  S().removeSelection();
  S().addNode('server', 'three again', 0, 0);
  S().addNode('server', 'four', 0, 0);
  expect(started()).toBe(1);

  useDoc.setState({ doc: makeDoc({ id: 'doc-b' }) });
  for (const label of ['a', 'b', 'c']) S().addNode('server', label, 0, 0);
  expect(started()).toBe(2);
  expect(sessionStorage.getItem('vn-evt-diagram_started-doc-b')).toBe('1');
});
