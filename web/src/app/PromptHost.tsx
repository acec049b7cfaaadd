import { useEffect, useRef } from 'react';
import { cancelResult, usePrompt } from '../shared/prompt';

/** Renders the pending dialog request; mounted once on every page. */
export function PromptHost() {
  const req = usePrompt((s) => s.req);
  const value = usePrompt((s) => s.value);
  const setValue = usePrompt((s) => s.setValue);
  const finish = usePrompt((s) => s.finish);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!req) return;
    if (req.kind === 'prompt') {
      field.current?.focus();
      field.current?.select();
    }
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        finish(cancelResult(req));
      } else if (e.key === 'Enter' && req.kind === 'alert') {
        // A message has one answer: Enter gives it, wherever the focus is (and presses nothing else).
        e.preventDefault();
        finish(true);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [req, finish]);

  if (!req) return null;
  const blank = value.trim() === '';

  return (
    <div className="modal-veil" onPointerDown={() => finish(cancelResult(req))}>
      <div
        className="modal modal-sm"
        role="dialog"
        aria-modal="true"
        aria-label={req.title}
        onPointerDown={(e) => e.stopPropagation()}
      >
        <div className="modal-head">{req.title}</div>
        <div className="modal-body">
          {req.kind === 'prompt' ? (
            <input
              ref={field}
              className="auth-input"
              spellCheck={false}
              value={value}
              placeholder={req.placeholder}
              onChange={(e) => setValue(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter' && !blank) {
                  e.preventDefault();
                  finish(value);
                }
              }}
            />
          ) : (
            req.body !== undefined && <p>{req.body}</p>
          )}
        </div>
        <div className="modal-actions">
          {req.kind === 'prompt' && (
            <>
              <button className="btn btn-primary-cta" disabled={blank} onClick={() => finish(value)}>
                OK
              </button>
              <button className="btn" onClick={() => finish(null)}>
                cancel
              </button>
            </>
          )}
          {req.kind === 'confirm' && (
            <>
              <button className={req.danger ? 'btn btn-danger' : 'btn btn-primary-cta'} onClick={() => finish(true)}>
                {req.danger ? 'Delete' : 'OK'}
              </button>
              <button className="btn" onClick={() => finish(false)}>
                cancel
              </button>
            </>
          )}
          {req.kind === 'alert' && (
            <button className="btn btn-primary-cta" onClick={() => finish(true)}>
              OK
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
