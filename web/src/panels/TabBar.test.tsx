// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { Document } from '@vantrel/document';
import { deleteDoc, getDoc, saveDoc } from '../library';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { TabBar } from './TabBar';

vi.mock('../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

const doc = (id: string, name: string): Document => ({
  docVersion: 1,
  id,
  name,
  nodes: {},
  edges: {},
  meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
});

/** Lets the switch's library round trips finish. */
const settle = () => act(() => new Promise((r) => setTimeout(r, 30)));
const tabs = () => [...document.querySelectorAll('.tab')].map((t) => [t.querySelector('.tab-name')!.textContent, t.className]);

beforeEach(async () => {
  await Promise.all(['a', 'b'].map(deleteDoc));
  useDoc.getState().replaceDoc(doc('a', 'alpha'));
  useUi.setState({ tabs: [{ id: 'a', name: 'alpha' }, { id: 'b', name: 'beta' }], page: 'editor' });
});
afterEach(cleanup);

describe('TabBar', () => {
  it('marks the open document\'s tab and switches on a click of another', async () => {
    await saveDoc(doc('b', 'beta'));
    render(<TabBar />);
    expect(tabs()).toEqual([['alpha', 'tab tab-active'], ['beta', 'tab']]);
    expect(screen.getAllByRole('tab').map((t) => t.getAttribute('aria-selected'))).toEqual(['true', 'false']);

    fireEvent.click(screen.getByText('beta'));
    // The switch's library round trips take longer on a loaded machine than one settle.
    await act(() => vi.waitFor(() => expect(useDoc.getState().doc.id).toBe('b')));
    expect(tabs()).toEqual([['alpha', 'tab'], ['beta', 'tab tab-active']]);
  });

  it('does nothing on a click of the active tab', async () => {
    render(<TabBar />);
    fireEvent.click(screen.getByText('alpha'));
    await settle();
    expect(await getDoc('a')).toBeNull();
  });

  it('closes a tab with × without activating it, and leaves an empty strip with "＋" and the hint', async () => {
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue('MacIntel');
    onTestFinished(() => void vi.restoreAllMocks());
    const open = useDoc.getState().doc;
    render(<TabBar />);
    for (const x of screen.getAllByTitle('close tab (keeps the diagram)')) fireEvent.click(x);
    await settle();
    expect(useDoc.getState().doc).toBe(open);
    expect(tabs()).toEqual([]);
    expect(screen.getByTitle('new canvas (same folder)').textContent).toBe('＋');
    expect(document.querySelector('.tabbar-hint')!.textContent).toBe('copy on one canvas, ⌘V on another — the clipboard travels');
  });

  it.each([
    ['Linux x86_64', 'copy on one canvas, Ctrl+V on another — the clipboard travels'],
    ['Win32', 'copy on one canvas, Ctrl+V on another — the clipboard travels'],
    ['MacIntel', 'copy on one canvas, ⌘V on another — the clipboard travels'],
  ])('on %s the hint names the paste key as the menus do', (platform, hint) => {
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
    onTestFinished(() => void vi.restoreAllMocks());
    render(<TabBar />);
    expect(document.querySelector('.tabbar-hint')!.textContent).toBe(hint);
  });

  it('closes the tab of a deleted document on its first click and keeps the open one', async () => {
    render(<TabBar />);
    fireEvent.click(screen.getByText('beta'));
    await act(() => vi.waitFor(() => expect(useUi.getState().tabs).toHaveLength(1)));
    expect(useDoc.getState().doc.id).toBe('a');
    expect(tabs()).toEqual([['alpha', 'tab tab-active']]);
  });
});
