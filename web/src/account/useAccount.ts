import { create } from 'zustand';
import { inDesktopShell } from '../shared/desktopShell';
import { phIdentify, phReset } from '../shared/analytics';
import { useUi } from '../store/useUi';
import { apiJson } from './apiJson';

/** The signed-in user as "/api/me" describes it. */
export interface AccountUser {
  id: string;
  email: string;
  name?: string;
  verified?: boolean;
}

export type AuthKind = 'signin' | 'signup';

export interface AccountState {
  user: AccountUser | null;
  signedIn: boolean;
  serverUp: boolean;
  isAdminUser: boolean;
  authModal: AuthKind | null;
  authError: string | null;
  authBusy: boolean;
  oauth: { google: boolean; github: boolean };
  refresh(): Promise<void>;
  signup(email: string, password: string, name: string): Promise<boolean>;
  login(email: string, password: string): Promise<boolean>;
  /** Always ends the local session, whether or not the server answered. */
  logout(): Promise<void>;
  resendVerification(): Promise<void>;
  openAuth(kind: AuthKind): void;
  closeAuth(): void;
}

export const SIGNED_IN_KEY = 'pellorn-signedin';

function storedSignedIn(): boolean {
  try {
    return globalThis.localStorage?.getItem(SIGNED_IN_KEY) === '1';
  } catch {
    return false;
  }
}

function asUser(value: unknown): AccountUser | null {
  if (!value || typeof value !== 'object') return null;
  const u = value as Record<string, unknown>;
  if (typeof u.id !== 'string' || typeof u.email !== 'string') return null;
  const user: AccountUser = { id: u.id, email: u.email };
  if (typeof u.name === 'string') user.name = u.name;
  if (typeof u.verified === 'boolean') user.verified = u.verified;
  return user;
}

const errorText = (err: unknown) => (err instanceof Error ? err.message : String(err));

// The desktop shell has no site API and never shows the dialog; the test is made once, at load.
const IN_SHELL = inDesktopShell();

export const useAccount = create<AccountState>()((set, get) => {
  /** Sign-up and sign-in share their steps; only the request differs. */
  const enter = async (path: string, body: Record<string, string>): Promise<boolean> => {
    set({ authBusy: true, authError: null });
    try {
      await apiJson(path, body);
    } catch (err) {
      set({ authError: errorText(err), authBusy: false });
      return false;
    }
    await get().refresh();
    set({ authModal: null, authBusy: false });
    useUi.getState().setPage('home');
    return true;
  };

  return {
    user: null,
    signedIn: storedSignedIn(),
    serverUp: false,
    isAdminUser: false,
    authModal: null,
    authError: null,
    authBusy: false,
    oauth: { google: false, github: false },

    refresh: async () => {
      let reply: unknown;
      try {
        reply = await apiJson('/api/me');
      } catch {
        set({ serverUp: false });
        return;
      }
      apiJson('/api/auth/providers').then(
        (oauth) => set({ oauth: oauth as AccountState['oauth'] }),
        () => undefined,
      );
      const me = (reply ?? {}) as { user?: unknown; isAdmin?: unknown };
      const user = asUser(me.user);
      set({ serverUp: true, user, signedIn: user !== null, isAdminUser: me.isAdmin === true });
      if (user) phIdentify(user.id, user.email);
    },

    signup: (email, password, name) =>
      enter('/api/auth/signup', name.trim() === '' ? { email, password } : { email, password, name }),

    login: (email, password) => enter('/api/auth/login', { email, password }),

    logout: async () => {
      phReset();
      await apiJson('/api/auth/logout', {}).catch(() => undefined);
      set({ user: null, signedIn: false, isAdminUser: false });
      useUi.getState().setPage('landing');
    },

    resendVerification: async () => {
      await apiJson('/api/auth/resend', {}).catch(() => undefined);
    },

    openAuth: (kind) => {
      if (IN_SHELL) return;
      set({ authModal: kind, authError: null });
      void get().refresh();
    },

    closeAuth: () => set({ authModal: null, authError: null }),
  };
});
