// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { AccountModal, accountDialog } from './AccountModal';
import { useAccount } from './useAccount';

// The dialog's module is loaded before the first render: these tests are about the form.
beforeAll(async () => void (await accountDialog.load()));

let calls: string[];
beforeEach(() => {
  calls = [];
  // Each action is observed, not run: the form is what is under test.
  useAccount.setState({
    authModal: 'signin',
    authError: null,
    authBusy: false,
    serverUp: true,
    oauth: { google: false, github: false },
    refresh: async () => void calls.push('refresh'),
    login: async (email, password) => (calls.push(`login ${email} ${password}`), true),
    signup: async (email, password, name) => (calls.push(`signup ${email} ${password} ${name}`), true),
    openAuth: (kind) => useAccount.setState({ authModal: kind, authError: null }),
  });
});
afterEach(cleanup);

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;

describe('AccountModal', () => {
  it.each([
    [{ google: false, github: false }, [], false],
    [{ google: false, github: true }, ['Continue with GitHub'], true],
    [{ google: true, github: true }, ['Continue with Google', 'Continue with GitHub'], true],
  ])('provider links and divider follow %o', (oauth, links, divider) => {
    useAccount.setState({ oauth });
    render(<AccountModal />);
    expect(screen.queryAllByRole('link').map((a) => a.textContent?.trim())).toEqual(links);
    expect(screen.queryByText('or with email') !== null).toBe(divider);
  });

  it('shows only the offline notice while the server is down and the whole form once it answers', () => {
    const smallPrint = () => screen.queryByText('No spam, no ad profiles — delete your account anytime');
    useAccount.setState({ serverUp: false });
    render(<AccountModal />);
    expect(screen.queryByLabelText('Email')).toBeNull();
    expect(smallPrint()).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'try again' }));
    expect(calls).toEqual(['refresh']);
    act(() => useAccount.setState({ serverUp: true }));
    expect(field('Email')).toBeTruthy();
    expect(smallPrint()).toBeTruthy();
  });

  it('focuses the e-mail field, keeps typed fields across a switch of kind and submits them as typed', () => {
    render(<AccountModal />);
    expect(screen.getByText('Welcome back')).toBeTruthy();
    expect(document.activeElement).toBe(field('Email'));
    fireEvent.change(field('Email'), { target: { value: 'a@b.co' } });
    fireEvent.change(field('Password'), { target: { value: 'secret' } });
    fireEvent.click(screen.getByRole('button', { name: /New here\?/ }));
    expect(screen.getByText('Create your account')).toBeTruthy();
    expect(field('Password').placeholder).toBe('at least 8 characters');
    fireEvent.change(field('Name'), { target: { value: 'Ann' } });
    fireEvent.click(screen.getByRole('button', { name: /Already have an account\?/ }));
    expect(field('Email').value).toBe('a@b.co');
    fireEvent.keyDown(field('Password'), { key: 'Enter' });
    expect(calls).toEqual(['login a@b.co secret']);
  });

  it('sends nothing more while busy, shows the error, and closes on the veil but not inside the box', () => {
    useAccount.setState({ authBusy: true, authError: 'wrong email or password' });
    const { container } = render(<AccountModal />);
    fireEvent.keyDown(field('Password'), { key: 'Enter' });
    expect(calls).toEqual([]);
    expect(screen.getByRole('button', { name: 'one moment…' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('alert').textContent).toBe('wrong email or password');
    fireEvent.pointerDown(screen.getByRole('dialog'));
    expect(useAccount.getState().authModal).toBe('signin');
    fireEvent.pointerDown(container.querySelector('.modal-veil')!);
    expect(useAccount.getState()).toMatchObject({ authModal: null, authError: null });
  });
});
