import { useAccount } from '../account';
import { modKeyHint } from '../shared/keyHint';
import { goHome, type AccountGate } from './keymap';

/** Mod+O and Home read the live session; signed out they ask for a sign-in (never inside the desktop shell). */
export const SESSION_GATE: AccountGate = {
  signedIn: () => useAccount.getState().signedIn,
  openSignIn: () => useAccount.getState().openAuth('signin'),
};

/** The top bar's way back to the library's home page. */
export function HomeButton() {
  return (
    <button type="button" className="btn" title={`your diagrams and folders (${modKeyHint('O')})`} onClick={() => goHome(SESSION_GATE)}>
      <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
        <path d="M6.5 1.5 3 5l3.5 3.5" fill="none" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" strokeLinejoin="round" />
      </svg>
      Home
    </button>
  );
}
