import { useState } from 'react';
import { useAccount, type AuthKind } from './useAccount';
import { ProductGlyph } from './ProductGlyph';

function GoogleMark() {
  return (
    <svg width="16" height="16" viewBox="0 0 48 48" aria-hidden="true">
      <path fill="#EA4335" d="M24 9.5c3.54 0 6.71 1.22 9.21 3.6l6.85-6.85C35.9 2.38 30.47 0 24 0 14.62 0 6.51 5.38 2.56 13.22l7.98 6.19C12.43 13.72 17.74 9.5 24 9.5z" />
      <path fill="#4285F4" d="M46.98 24.55c0-1.57-.15-3.09-.38-4.55H24v9.02h12.94c-.58 2.96-2.26 5.48-4.78 7.18l7.73 6c4.51-4.18 7.09-10.36 7.09-17.65z" />
      <path fill="#FBBC05" d="M10.53 28.59A14.5 14.5 0 0 1 9.5 24c0-1.59.28-3.14.76-4.59l-7.98-6.19A23.94 23.94 0 0 0 0 24c0 3.87.92 7.53 2.56 10.78l7.97-6.19z" />
      <path fill="#34A853" d="M24 48c6.48 0 11.93-2.13 15.89-5.81l-7.73-6c-2.15 1.45-4.92 2.3-8.16 2.3-6.26 0-11.57-4.22-13.47-9.91l-7.98 6.19C6.51 42.62 14.62 48 24 48z" />
    </svg>
  );
}

function GitHubMark() {
  return (
    <svg width="16" height="16" viewBox="0 0 16 16" aria-hidden="true" fill="currentColor">
      <path d="M8 0C3.58 0 0 3.58 0 8c0 3.54 2.29 6.53 5.47 7.59.4.07.55-.17.55-.38 0-.19-.01-.82-.01-1.49-2.01.37-2.53-.49-2.69-.94-.09-.23-.48-.94-.82-1.13-.28-.15-.68-.52-.01-.53.63-.01 1.08.58 1.23.82.72 1.21 1.87.87 2.33.66.07-.52.28-.87.51-1.07-1.78-.2-3.64-.89-3.64-3.95 0-.87.31-1.59.82-2.15-.08-.2-.36-1.02.08-2.12 0 0 .67-.21 2.2.82.64-.18 1.32-.27 2-.27.68 0 1.36.09 2 .27 1.53-1.04 2.2-.82 2.2-.82.44 1.1.16 1.92.08 2.12.51.56.82 1.27.82 2.15 0 3.07-1.87 3.75-3.65 3.95.29.25.54.73.54 1.48 0 1.07-.01 1.93-.01 2.2 0 .21.15.46.55.38A8.013 8.013 0 0 0 16 8c0-4.42-3.58-8-8-8z" />
    </svg>
  );
}

const TEXTS: Record<AuthKind, { title: string; subtitle: string; submit: string; password: string; autoPassword: string }> = {
  signin: {
    title: 'Welcome back',
    subtitle: 'Your diagrams, folders and settings — right where you left them.',
    submit: 'Sign in',
    password: '••••••••',
    autoPassword: 'current-password',
  },
  signup: {
    title: 'Create your account',
    subtitle: 'Keep your diagrams organised in folders and in sync on every browser you use.',
    submit: 'Create my account',
    password: 'at least 8 characters',
    autoPassword: 'new-password',
  },
};

interface FieldProps {
  label: string;
  type?: string;
  placeholder: string;
  autoComplete: string;
  value: string;
  onChange(value: string): void;
  onEnter?(): void;
  autoFocus?: boolean;
}

function Field({ label, type = 'text', placeholder, autoComplete, value, onChange, onEnter, autoFocus }: FieldProps) {
  return (
    <label className="auth-field">
      <span>{label}</span>
      <input
        className="auth-input"
        type={type}
        placeholder={placeholder}
        autoComplete={autoComplete}
        autoFocus={autoFocus}
        value={value}
        onChange={(e) => onChange(e.target.value)}
        onKeyDown={(e) => {
          if (onEnter && e.key === 'Enter') {
            e.preventDefault();
            onEnter();
          }
        }}
      />
    </label>
  );
}

/** The sign-in and sign-up form. It stays mounted across a switch of kind, so typed fields survive it. */
export function AuthForm({ kind }: { kind: AuthKind }) {
  const busy = useAccount((s) => s.authBusy);
  const error = useAccount((s) => s.authError);
  const serverUp = useAccount((s) => s.serverUp);
  const google = useAccount((s) => s.oauth.google);
  const github = useAccount((s) => s.oauth.github);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [name, setName] = useState('');
  const t = TEXTS[kind];

  const submit = () => {
    const account = useAccount.getState();
    if (account.authBusy) return;
    if (kind === 'signup') void account.signup(email, password, name);
    else void account.login(email, password);
  };

  return (
    <div className="auth-form">
      <span className="auth-badge">
        <ProductGlyph size={22} />
      </span>
      <h2 className="auth-title">{t.title}</h2>
      <p className="auth-subtitle">{t.subtitle}</p>
      {!serverUp ? (
        <div className="auth-offline">
          <p>
            We can’t reach the server right now. Everything keeps working without an account — your work is saved
            automatically in this browser.
          </p>
          <button type="button" className="btn auth-wide" onClick={() => void useAccount.getState().refresh()}>
            try again
          </button>
        </div>
      ) : (
        <>
          {(google || github) && (
            <>
              {google && (
                <a className="btn auth-wide auth-provider" href="/api/auth/google">
                  <GoogleMark /> Continue with Google
                </a>
              )}
              {github && (
                <a className="btn auth-wide auth-provider" href="/api/auth/github">
                  <GitHubMark /> Continue with GitHub
                </a>
              )}
              <div className="auth-divider">
                <span>or with email</span>
              </div>
            </>
          )}
          {kind === 'signup' && (
            <Field label="Name" placeholder="how should we greet you? (optional)" autoComplete="name" value={name} onChange={setName} />
          )}
          {/* Focused when the form appears, so typing starts at once; the optional name comes before it. */}
          <Field label="Email" type="email" placeholder="you@company.com" autoComplete="email" value={email} onChange={setEmail} autoFocus />
          <Field
            label="Password"
            type="password"
            placeholder={t.password}
            autoComplete={t.autoPassword}
            value={password}
            onChange={setPassword}
            onEnter={submit}
          />
          {error !== null && (
            <div className="auth-error" role="alert">
              {error}
            </div>
          )}
          <button type="button" className="btn btn-primary-cta auth-wide" disabled={busy} onClick={submit}>
            {busy ? 'one moment…' : t.submit}
          </button>
          <button
            type="button"
            className="auth-switch"
            onClick={() => useAccount.getState().openAuth(kind === 'signup' ? 'signin' : 'signup')}
          >
            {kind === 'signup' ? 'Already have an account? ' : 'New here? '}
            <b>{kind === 'signup' ? 'Sign in' : 'Create an account'}</b>
          </button>
          <ul className="auth-small">
            <li>Local-first — your diagrams live in your browser; an account adds folders &amp; sync</li>
            <li>No spam, no ad profiles — delete your account anytime</li>
            {kind === 'signup' && <li>We'll send one verification email — you're never blocked waiting for it</li>}
          </ul>
        </>
      )}
    </div>
  );
}
