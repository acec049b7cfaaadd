import { useAccount } from '../account';
import { syncCloud } from '../library/cloud';
import { useUi } from '../store/useUi';

const isUp = () => {
  const { signedIn, serverUp } = useAccount.getState();
  return signedIn && serverUp;
};

/**
 * Starts a cloud synchronisation each time the account turns signed in with the server reachable, and on
 * the first answer about the account sends a returning user from the landing page to the home page.
 */
export function watchAccount(): () => void {
  let up = isUp();
  let first = true;
  return useAccount.subscribe(() => {
    const now = isUp();
    if (now && !up) void syncCloud().catch(() => undefined);
    up = now;
    if (!first) return;
    first = false;
    const ui = useUi.getState();
    if (now && ui.page === 'landing' && !ui.shareView) ui.setPage('home');
  });
}
