import { useAccount } from '../account';
import { Wordmark } from '../panels';
import { useUi, type Theme } from '../store/useUi';

const THEMES: [Theme, string][] = [
  ['dark', 'Dark'],
  ['light', 'Light'],
  ['system', 'System'],
];

export function AdminButton() {
  const admin = useAccount((s) => s.isAdminUser);
  if (!admin) return null;
  return (
    <button type="button" className="btn" title="analytics & reporting" onClick={() => useUi.getState().setPage('admin')}>
      📊 Admin
    </button>
  );
}

export function AccountArea() {
  const user = useAccount((s) => s.user);
  const account = useAccount.getState();
  if (!user) {
    return (
      <button type="button" className="btn btn-primary-cta" onClick={() => account.openAuth('signin')}>
        Sign in
      </button>
    );
  }
  return (
    <>
      {user.verified !== true && (
        <button
          type="button"
          className="btn home-verify"
          title="we sent a verification link — click to resend"
          onClick={() => void account.resendVerification()}
        >
          verify email
        </button>
      )}
      <span className="home-chip">{user.name || user.email}</span>
      <button type="button" className="btn" onClick={() => void account.logout()}>
        Sign out
      </button>
    </>
  );
}

function ThemeSelect() {
  const theme = useUi((s) => s.theme);
  return (
    <select className="theme-select" aria-label="theme" value={theme} onChange={(e) => useUi.getState().setTheme(e.target.value as Theme)}>
      {THEMES.map(([value, label]) => (
        <option key={value} value={value}>
          {label}
        </option>
      ))}
    </select>
  );
}

export function HomeHeader() {
  return (
    <header className="home-header">
      <Wordmark title="vantrel home" onClick={() => useUi.getState().setPage('landing')} />
      <span className="home-tagline">your diagrams, in folders, on every browser</span>
      <span className="home-spacer" />
      <AdminButton />
      <AccountArea />
      <ThemeSelect />
    </header>
  );
}
