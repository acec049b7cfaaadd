// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { HomePage } from './HomePage';
import { useAccount } from '../account';
import { useUi } from '../store/useUi';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  useAccount.setState({ user: { id: 'u', email: 'a@b.co', verified: true }, isAdminUser: false });
});
afterEach(cleanup);

describe('HomePage', () => {
  it('shows the first-run line on an empty top level, and the chip without "verify email" once verified', async () => {
    render(<HomePage />);
    await screen.findByText('nothing here yet — create your first diagram');
    expect(screen.getByText('a@b.co')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'verify email' })).toBeNull();
    expect(screen.queryByRole('button', { name: '📊 Admin' })).toBeNull();
  });

  it('heads the page with the product wordmark, whose click shows the landing page', async () => {
    render(<HomePage />);
    const mark = screen.getByTitle('vantrel home');
    expect(mark.textContent).toBe('vantrel.app');
    expect(mark.querySelector('.wm-tld')?.textContent).toBe('.app');
    fireEvent.click(mark);
    expect(useUi.getState().page).toBe('landing');
    await screen.findByText('nothing here yet — create your first diagram');
  });

  it.each([
    ['1', true],
    ['true', false],
    [null, false],
  ])('with pellorn-mindmap %j offers "New mindmap": %s', async (value, shown) => {
    if (value !== null) localStorage.setItem('pellorn-mindmap', value);
    render(<HomePage />);
    await screen.findByText('nothing here yet — create your first diagram');
    expect(screen.queryByRole('button', { name: 'New mindmap' }) !== null).toBe(shown);
  });
});
