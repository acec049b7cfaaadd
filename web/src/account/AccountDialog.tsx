import { useAccount, type AuthKind } from './useAccount';
import { AuthForm } from './AuthForm';
import './account.css';

/** The sign-in or sign-up dialog over the page. */
export function AccountDialog({ kind }: { kind: AuthKind }) {
  const close = () => useAccount.getState().closeAuth();
  return (
    <div className="modal-veil auth-veil" onPointerDown={close}>
      <div
        className="modal auth-box"
        role="dialog"
        aria-modal="true"
        aria-label={kind === 'signup' ? 'Create your account' : 'Sign in'}
        onPointerDown={(e) => e.stopPropagation()}
      >
        <button type="button" className="auth-close" title="close" aria-label="close" onClick={close}>
          ×
        </button>
        <AuthForm kind={kind} />
      </div>
    </div>
  );
}
