import { lazyView } from '../shared/lazyView';
import { useAccount } from './useAccount';

/** The dialog, loaded when first opened (or after the first frame). */
export const accountDialog = lazyView(() => import('./AccountDialog').then((m) => m.AccountDialog), {
  what: 'the sign-in dialog',
  reset: { label: 'close', run: () => useAccount.getState().closeAuth() },
  frame: 'modal-veil',
});

/** The account dialog host: one per page, shown while `authModal` is set. */
export function AccountModal() {
  const kind = useAccount((s) => s.authModal);
  return kind ? <accountDialog.View kind={kind} /> : null;
}
