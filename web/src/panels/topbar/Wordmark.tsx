function Glyph() {
  return (
    <svg width="16" height="16" viewBox="0 0 16 16" aria-hidden="true">
      <path d="M8 3 3.2 12.2h9.6z" fill="none" stroke="#fff" strokeWidth="1.4" strokeLinejoin="round" opacity="0.75" />
      <circle cx="8" cy="3" r="2.1" fill="#fff" />
      <circle cx="3.2" cy="12.2" r="2.1" fill="#fff" />
      <circle cx="12.8" cy="12.2" r="2.1" fill="#fff" />
    </svg>
  );
}

/** The product mark; with `onClick` it is a button. */
export function Wordmark({ onClick, title }: { onClick?: () => void; title?: string }) {
  const content = (
    <>
      <span className="wm-badge">
        <Glyph />
      </span>
      <span className="wm-text">
        vantrel<span className="wm-tld">.app</span>
      </span>
    </>
  );
  if (!onClick) return <span className="wm">{content}</span>;
  return (
    <button type="button" className="wm wm-click" title={title ?? 'vantrel'} onClick={onClick}>
      {content}
    </button>
  );
}
