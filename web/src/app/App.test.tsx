// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render } from '@testing-library/react';

vi.mock('../catalog', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../catalog')>()),
  restorePacks: vi.fn(async () => undefined),
}));

import { App } from './App';
import { useUi } from '../store/useUi';
import { useDoc } from '../store/useDoc';
import { SITE_URL } from '../shared/settings';
import { PAGE_VIEWS } from './lazyParts';

beforeEach(() => {
  localStorage.clear();
  useUi.getState().setPage('editor');
  useUi.getState().setShareView(false);
  useUi.getState().setFlowRec(null);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('App', () => {
  it('lays out the architecture editor: palette slot, splitters, stage, inspector slot', () => {
    const { container } = render(<App />);
    const main = container.querySelector('#app > .main')!;
    expect([...main.children].map((c) => c.className)).toEqual([
      'panel-slot',
      'splitter',
      'stage',
      'splitter',
      'panel-slot',
    ]);
    expect(main.querySelector('.stage .canvas')).not.toBeNull();
    expect((main.firstElementChild as HTMLElement).style.getPropertyValue('--panel-w')).toBe(`${useUi.getState().paletteW}px`);
  });

  it('collapses a closed panel without its splitter and keeps its width', () => {
    const { container } = render(<App />);
    const width = useUi.getState().paletteW;
    fireEvent.click(container.querySelector('[aria-label="toggle component palette"]')!);
    const slot = container.querySelector('.main')!.firstElementChild as HTMLElement;
    expect(slot.className).toBe('panel-slot panel-collapsed');
    expect(container.querySelectorAll('.splitter')).toHaveLength(1);
    expect(container.querySelector('.panel-toggle-left')!.getAttribute('title')).toBe('show components  [');
    act(() => useUi.getState().togglePalette());
    expect(useUi.getState().paletteW).toBe(width);
    expect(container.querySelector('.panel-toggle-left')!.getAttribute('title')).toBe('hide components  [');
  });

  it('shows the banners and leaves the flow recording with "done"', () => {
    useUi.getState().setShareView(true);
    useUi.getState().setFlowRec('deleted-flow');
    const { container, getByText } = render(<App />);
    expect(getByText("read-only shared view — changes won't be saved.", { exact: false })).toBeTruthy();
    const rec = [...container.querySelectorAll('.flowrec-banner')].at(-1)!;
    expect(rec.textContent).toContain(' recording “flow” — click components in the order the journey travels');
    fireEvent.click(getByText('done'));
    expect(useUi.getState().flowRec).toBeNull();
  });

  it('drags a splitter within the limits and resets it on double-click', () => {
    const { container } = render(<App />);
    const left = container.querySelector('.splitter')!;
    fireEvent.pointerDown(left, { button: 0, clientX: 300, pointerId: 1 });
    fireEvent.pointerMove(left, { clientX: 300 + 1000, pointerId: 1 });
    expect(useUi.getState().paletteW).toBe(480);
    fireEvent.pointerMove(left, { clientX: 300 - 1000, pointerId: 1 });
    expect(useUi.getState().paletteW).toBe(180);
    fireEvent.pointerUp(left, { pointerId: 1 });
    fireEvent.pointerMove(left, { clientX: 900, pointerId: 1 });
    expect(useUi.getState().paletteW).toBe(180);
    fireEvent.doubleClick(left);
    expect(useUi.getState().paletteW).toBe(240);

    // The right panel grows as its splitter moves left.
    act(() => useUi.getState().setPanelW('right', 288));
    const right = container.querySelectorAll('.splitter')[1];
    fireEvent.pointerDown(right, { button: 0, clientX: 1000, pointerId: 2 });
    fireEvent.pointerMove(right, { clientX: 950, pointerId: 2 });
    expect(useUi.getState().inspectorW).toBe(338);
  });

  it('shows the mindmap layout for a mindmap document', () => {
    act(() => useDoc.getState().newMindmap());
    const { container } = render(<App />);
    expect(container.querySelector('#app .stage')).not.toBeNull();
    expect(container.querySelector('.panel-slot')).toBeNull();
    act(() => useDoc.getState().loadSample());
  });

  it('leaves for the product site instead of showing the landing page on an editor host', () => {
    const assign = vi.fn();
    vi.stubGlobal('location', { ...location, hostname: 'editor.vantrel.app', assign });
    useUi.getState().setPage('landing');
    const { container } = render(<App />);
    expect(container.innerHTML).toBe('');
    expect(assign).toHaveBeenCalledWith(SITE_URL);
  });

  it('shows the admin console with the prompt host and without the sign-in dialog', async () => {
    // The console's requests fail here; only which hosts it renders with matters.
    vi.stubGlobal('fetch', vi.fn(async () => new Response('{"error":"offline"}', { status: 503 })));
    const { useAccount, accountDialog } = await import('../account');
    act(() => useAccount.setState({ authModal: 'signin' }));
    useUi.getState().setPage('admin');
    // The console, the home page and the dialog are drawn once their modules have loaded.
    await Promise.all([PAGE_VIEWS.admin!.load(), PAGE_VIEWS.home!.load(), accountDialog.load()]);
    const { container } = render(<App />);
    expect(container.querySelector('.admin .ad-tabs')?.textContent).toBe('OverviewUsersDiagramsBlogAudit trailNewsletter');
    expect(container.querySelector('.auth-box')).toBeNull();
    act(() => useUi.getState().setPage('home'));
    expect(container.querySelector('.page-home .auth-box')).not.toBeNull();
    act(() => useAccount.setState({ authModal: null }));
  });
});
