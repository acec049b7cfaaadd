import { useAccount } from '../account';

/** The signed-in user's chip with "Sign out", or "Sign in". */
export function AccountChip() {
  const user = useAccount((s) => s.user);
  if (!user) {
    return (
      <button type="button" className="btn" onClick={() => useAccount.getState().openAuth('signin')}>
        Sign in
      </button>
    );
  }
  return (
    <>
      <span className="ld-chip" title={user.email}>
        {user.name || user.email}
      </span>
      <button type="button" className="btn" onClick={() => void useAccount.getState().logout()}>
        Sign out
      </button>
    </>
  );
}
