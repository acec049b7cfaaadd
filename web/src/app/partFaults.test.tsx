// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';

vi.mock('../catalog', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../catalog')>()),
  restorePacks: vi.fn(async () => undefined),
}));

// A home page that cannot draw the folder it was left in.
vi.mock('../home', async (importOriginal) => {
  const { useUi } = await import('../store/useUi');
  function HomePage() {
    if (useUi((s) => s.homeFolder) === 'gone') throw new Error('no folder "gone"');
    return <p>all documents</p>;
  }
  return { ...(await importOriginal<typeof import('../home')>()), HomePage };
});

import { App } from './App';
import { PAGE_VIEWS } from './lazyParts';
import { INITIAL_LAB, useUi } from '../store/useUi';
import { useDoc } from '../store/useDoc';
import { copilotChat, useCopilot } from '../ai';
import { advisorPanel, useAdvisor } from '../ai/advisor';
import { labPanel } from '../risk';

const DOC_ID = 'faults-1';
const ADVICE_KEY = `pellorn-advisor-${DOC_ID}`;

beforeAll(async () => {
  await Promise.all([copilotChat.load(), advisorPanel.load(), labPanel.load(), PAGE_VIEWS.home!.load()]);
});

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useDoc.getState().replaceDoc({
    docVersion: 1,
    id: DOC_ID,
    name: 'faults',
    nodes: { api: { type: 'server', label: 'API', x: 80, y: 80 }, db: { type: 'database', label: 'DB', x: 380, y: 80 } },
    edges: {},
    meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
  });
  useUi.setState({ page: 'editor', shareView: false, lab: INITIAL_LAB, homeFolder: null });
  useCopilot.setState({ open: false, messages: [], history: [], pending: null });
  useAdvisor.setState({ open: false, loadedFor: null, cards: [], discuss: [] });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const labels = () => [...document.querySelectorAll('.stage .node-label')].map((t) => t.textContent);

describe('a panel that cannot draw its state', () => {
  // Each case draws the whole editor, which on a loaded machine takes longer than the default timeout.
  it.each([
    {
      what: 'the copilot chat',
      button: 'clear conversation',
      // State the panel cannot draw, as it was before stored conversations were checked.
      break: () => {
        sessionStorage.setItem('vn-copilot-chat', '{"messages":[{"kind":"built"}]}');
        useCopilot.setState({ open: true, messages: [{ kind: 'built' } as never] });
      },
      left: () => [sessionStorage.getItem('vn-copilot-chat'), useCopilot.getState().messages],
      cleared: [null, []],
      drawnAgain: '.cop-panel .cop-head',
    },
    {
      what: 'the advisor',
      button: "clear this diagram's advice",
      break: () => {
        localStorage.setItem(ADVICE_KEY, '{"cards":[]}');
        useAdvisor.setState({
          open: true,
          loadedFor: DOC_ID,
          cards: [{ id: 'c1', category: 'gap', title: 't', why: 'w', anchors: [], state: 'open' } as never],
        });
      },
      left: () => [localStorage.getItem(ADVICE_KEY), useAdvisor.getState().cards],
      cleared: [null, []],
      drawnAgain: '.inspector .adv-tab',
    },
    {
      what: 'the lab',
      button: 'reset the lab',
      break: () => useUi.getState().setLab({ open: true, connected: true, history: null as never }),
      left: () => useUi.getState().lab,
      cleared: INITIAL_LAB,
      drawnAgain: '.inspector[data-route="document"]',
    },
  ])('$what shows its message in its place; its reset clears its state while the canvas goes on', ({ what, button, break: breakIt, left, cleared, drawnAgain }) => {
    breakIt();
    const doc = useDoc.getState().doc;
    render(<App />);
    expect(screen.getByRole('alert').textContent).toBe(`Couldn't show ${what}Something in it went wrong; your diagram is untouched.${button}`);
    expect(useDoc.getState().doc).toBe(doc);
    expect(labels()).toEqual(['API', 'DB']);
    // The canvas and the document store still answer.
    act(() => useDoc.getState().renameNode('api', 'Gateway'));
    expect(labels()).toEqual(['Gateway', 'DB']);

    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(left()).toEqual(cleared);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(document.querySelector(drawnAgain)).not.toBeNull();
    expect(labels()).toEqual(['Gateway', 'DB']);
  }, 30_000);

  it('puts a page\'s message in the page; its reset draws the page again', () => {
    useUi.setState({ page: 'home', homeFolder: 'gone' });
    render(<App />);
    expect(document.querySelector('.page-home .part-fault-frame [role="alert"] b')!.textContent).toBe("Couldn't show the home page");
    fireEvent.click(screen.getByRole('button', { name: 'reset the home page' }));
    expect(useUi.getState().homeFolder).toBeNull();
    expect(screen.getByText('all documents')).toBeTruthy();
  });
});
