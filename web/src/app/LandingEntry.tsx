import { useAccount } from '../account';
import { enterEditor } from '../panels';
import { useUi } from '../store/useUi';

/** Until the site's landing page is built, the landing route offers its two roads: the editor and the library. */
export function LandingEntry() {
  const signedIn = useAccount((s) => s.signedIn);
  return (
    <main className="landing-entry">
      <h1>vantrel</h1>
      <p>Draw software architectures you can verify and exercise.</p>
      <div className="landing-entry-actions">
        <button type="button" className="btn btn-primary-cta" onClick={() => void enterEditor()}>
          Open the editor
        </button>
        {signedIn ? (
          <button type="button" className="btn" onClick={() => useUi.getState().setPage('home')}>
            Your diagrams
          </button>
        ) : (
          <button type="button" className="btn" onClick={() => useAccount.getState().openAuth('signin')}>
            Sign in
          </button>
        )}
      </div>
    </main>
  );
}
