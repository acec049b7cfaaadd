// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useAccount } from '../account';
import { useUi } from '../store/useUi';
import { CollabControls } from './CollabControls';

const started: (string | undefined)[] = [];
vi.mock('./index', () => ({ startCollab: (name?: string) => void started.push(name), stopCollab: vi.fn() }));

beforeEach(() => {
  started.length = 0;
  useUi.getState().setCollab({ on: false, peers: 0, status: 'off' });
  useAccount.setState({ signedIn: false, user: null, authModal: null, refresh: async () => undefined });
});
afterEach(cleanup);

describe('CollabControls', () => {
  it('signed out, "Collab" opens the sign-in dialog and starts nothing', async () => {
    render(<CollabControls />);
    fireEvent.click(screen.getByRole('button', { name: 'Collab' }));
    expect(useAccount.getState().authModal).toBe('signin');
    await new Promise((r) => setTimeout(r, 0));
    expect(started).toEqual([]);
  });

  it.each([
    [{ id: 'u', email: 'ann@example.com', name: 'Ann Lee' }, 'Ann Lee'],
    [{ id: 'u', email: 'ann@example.com', name: '  ' }, 'ann'],
    [{ id: 'u', email: '@example.com' }, 'host'],
  ])('signed in as %o, "Collab" starts the session under %j', async (user, name) => {
    useAccount.setState({ signedIn: true, user });
    render(<CollabControls />);
    fireEvent.click(screen.getByRole('button', { name: 'Collab' }));
    await vi.waitFor(() => expect(started).toEqual([name]));
  });

  it('while on: "Leave" with the status, one badge per participant and the invite', () => {
    useUi.getState().setCollab({
      on: true,
      peers: 3,
      status: 'connecting',
      users: [
        { name: 'ada', color: '#112233', me: true },
        { name: '  ', color: 'hsl(1 70% 55%)' },
        { name: 'émile', color: '#445566' },
      ],
    });
    const { container } = render(<CollabControls />);
    const leave = screen.getByRole('button', { name: 'Leave' });
    expect(leave.className).toBe('btn btn-collab-connecting');
    expect(leave.title).toBe('live collaboration: connecting · 3 here — click to leave');
    expect(container.querySelector('.collab-avatars')?.getAttribute('title')).toBe('in this session: ada,   , émile');
    const badges = [...container.querySelectorAll('.collab-avatar')].map((b) => [b.textContent, b.getAttribute('title'), b.className, (b as HTMLElement).style.background]);
    expect(badges).toEqual([
      ['A', 'ada (you)', 'collab-avatar collab-avatar-me', expect.stringMatching(/#112233|rgb\(17, 34, 51\)/)],
      ['?', '  ', 'collab-avatar', expect.stringMatching(/hsl\(1 70% 55%\)|rgb/)],
      ['É', 'émile', 'collab-avatar', expect.stringMatching(/#445566|rgb\(68, 85, 102\)/)],
    ]);
    expect(screen.getByRole('button', { name: 'Invite' }).title).toBe('copy the invite link — anyone who opens it joins this live session, no account needed');
  });
});
