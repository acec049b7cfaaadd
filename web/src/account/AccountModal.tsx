import { useAccount } from './useAccount';
import { AuthForm } from './AuthForm';
import './account.css';

/** The account dialog host: one per page, shown while `authModal` is set. */
export function AccountModal() {
  const kind = useAccount((s) => s.authModal);
  if (!kind) return null;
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
