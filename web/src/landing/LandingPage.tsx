import { useEffect, useRef } from 'react';
import { useAccount } from '../account';
import { enterEditor, Wordmark } from '../panels';
import { ANALYTICS_MEASUREMENT_ID, ANALYTICS_TAG_URL, EDITOR_URL, SITE_URL } from '../shared/settings';
import { trackOnce } from '../shared/usage';
import { useUi } from '../store/useUi';
import { AccountChip } from './AccountChip';
import { FAQ_ITEMS, LANDING_DEEP_SECTIONS, LANDING_PILLARS, SOLUTIONS, USE_CASES } from './landingContent';
import { landingAnalytics, landingTarget, type TagWindow } from './landingRules';
import { DeepVisual, HeroVisual } from './LandingVisuals';
import { FeaturedTemplates, LatestPosts } from './SiteCards';
import './landing.css';

/** The call to action behind every primary button. */
export function startDiagramming(): void {
  const target = landingTarget(location.hostname, SITE_URL, useAccount.getState().signedIn);
  if (target === 'editor-site') location.assign(EDITOR_URL);
  else if (target === 'home') useUi.getState().setPage('home');
  else void enterEditor();
}

const openSignIn = () => useAccount.getState().openAuth('signin');

function CtaButton({ children }: { children: string }) {
  return (
    <button type="button" className="btn btn-primary-cta ld-cta" onClick={startDiagramming}>
      {children}
    </button>
  );
}

function Section({ id, eyebrow, title, children }: { id?: string; eyebrow: string; title: string; children: React.ReactNode }) {
  return (
    <section className="ld-section" id={id}>
      <div className="ld-eyebrow">{eyebrow}</div>
      <h2>{title}</h2>
      {children}
    </section>
  );
}

function Cards({ items, className }: { items: [string, string][]; className: string }) {
  return (
    <div className={className}>
      {items.map(([title, text]) => (
        <div key={title} className="ld-panel">
          <h3>{title}</h3>
          <p>{text}</p>
        </div>
      ))}
    </div>
  );
}

export function LandingPage() {
  const signedIn = useAccount((s) => s.signedIn);
  const scroller = useRef<HTMLDivElement>(null);

  useEffect(() => {
    trackOnce('landing_view');
    landingAnalytics(document, window as unknown as TagWindow, ANALYTICS_TAG_URL, ANALYTICS_MEASUREMENT_ID);
  }, []);

  return (
    <div className="landing" ref={scroller}>
      <nav className="ld-nav">
        <Wordmark title="vantrel" onClick={() => scroller.current?.scrollTo({ top: 0, behavior: 'smooth' })} />
        <div className="ld-links">
          <a href="#product">Product</a>
          <a href="#solutions">Solutions</a>
          <a href="#usecases">Use cases</a>
          <a href="#faq">FAQ</a>
          <a href="/templates/">Templates</a>
          <a href="/blog/">Blog</a>
        </div>
        <span className="ld-spacer" />
        <AccountChip />
        <CtaButton>{signedIn ? 'My diagrams' : 'Open the editor'}</CtaButton>
      </nav>

      <header className="ld-hero" id="product">
        <div className="ld-hero-copy">
          <div className="ld-eyebrow">Architecture diagrams that run</div>
          <h1>
            Draw your system. <span className="ld-accent">Prove it holds.</span>
          </h1>
          <p className="ld-lead">
            vantrel turns an architecture diagram into something you can verify: declare the flows that matter, inject failures,
            and see exactly which guarantee breaks, and why, before production does.
          </p>
          <CtaButton>Start diagramming, free</CtaButton>
          <ul className="ld-claims">
            <li>No sign-up to start</li>
            <li>Runs in your browser</li>
            <li>Deterministic verdicts</li>
            <li>Bring your own AI key</li>
          </ul>
        </div>
        <HeroVisual />
      </header>

      <Section eyebrow="How it works" title="From a sketch to a verdict in three steps">
        <div className="ld-pillars">
          {LANDING_PILLARS.map(([title, text], i) => (
            <div key={title} className="ld-panel">
              <span className="ld-step">{i + 1}</span>
              <h3>{title}</h3>
              <p>{text}</p>
            </div>
          ))}
        </div>
      </Section>

      {LANDING_DEEP_SECTIONS.map((s, i) => (
        <section key={s.eyebrow} className={i % 2 === 1 ? 'ld-deep ld-deep-flip' : 'ld-deep'}>
          <div className="ld-deep-copy">
            <div className="ld-eyebrow">{s.eyebrow}</div>
            <h2>{s.title}</h2>
            <p>{s.body}</p>
          </div>
          <DeepVisual idx={i} />
        </section>
      ))}

      <Section id="solutions" eyebrow="Solutions" title="For the people who answer for the system">
        <Cards items={SOLUTIONS} className="ld-solutions" />
      </Section>

      <Section id="usecases" eyebrow="Use cases" title="Where teams use it">
        <Cards items={USE_CASES} className="ld-usecases" />
      </Section>

      <FeaturedTemplates />
      <LatestPosts />

      <Section id="faq" eyebrow="FAQ" title="Questions, answered">
        <div className="ld-faq">
          {FAQ_ITEMS.map(([q, a]) => (
            <details key={q}>
              <summary>{q}</summary>
              <p>{a}</p>
            </details>
          ))}
        </div>
      </Section>

      <section className="ld-final">
        <h2>Your next design review could end with a proof.</h2>
        <p>Open the editor, draw what you have, and let the failures find you first.</p>
        <CtaButton>Start diagramming</CtaButton>
      </section>

      <footer className="ld-footer">
        <span>
          <strong>vantrel</strong> · architecture you can verify
        </span>
        <span className="ld-spacer" />
        <a href="#product">Product</a>
        <a href="#solutions">Solutions</a>
        <a href="#faq">FAQ</a>
        <button type="button" className="ld-linkbtn" onClick={openSignIn}>
          Sign in
        </button>
        <button type="button" className="ld-linkbtn" onClick={startDiagramming}>
          Editor
        </button>
      </footer>
    </div>
  );
}
