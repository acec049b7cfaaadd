import { useEffect, useState } from 'react';
import { inDesktopShell } from '../shared/desktopShell';
import type { AiProvider, AiSettings, LocalModelSettings } from './aiTypes';
import {
  DEFAULT_BYOK_URL,
  getAiSettings,
  getLocalModelSettings,
  saveAiSettings,
  saveLocalModelSettings,
} from './aiSettings';
import { KEY_NAMES, loadShellKeys, shellKeyProblem } from './shellKeys';
import './ai.css';

const PROVIDERS: Array<{ value: AiProvider; label: string; note: string }> = [
  { value: 'local', label: 'Local model', note: 'LM Studio / Ollama on this machine. Nothing leaves your computer.' },
  {
    value: 'byok',
    label: 'My own API key',
    note: 'Calls go from THIS browser straight to your provider. Your key is stored here only — it never touches our servers.',
  },
  { value: 'ours', label: 'Built-in', note: 'Zero setup. Reviews run on Claude; drafts & threads on a fast model. Fair daily limits.' },
];

interface Draft {
  ai: AiSettings;
  lm: LocalModelSettings;
}

const readDraft = (): Draft => ({ ai: getAiSettings(), lm: getLocalModelSettings() });

function keyProblems(): string | null {
  const found = KEY_NAMES.map(shellKeyProblem).filter((p): p is string => p !== null);
  return found.length === 0 ? null : [...new Set(found)].join('; ');
}

/** One captioned input; keys go in password fields only. */
function Field(props: { caption: string; value: string; placeholder: string; secret?: boolean; onChange: (value: string) => void }) {
  return (
    <label className="ai-cfg-row">
      <span>{props.caption}</span>
      <input
        className="auth-input"
        type={props.secret ? 'password' : 'text'}
        autoComplete="off"
        spellCheck={false}
        value={props.value}
        placeholder={props.placeholder}
        onChange={(e) => props.onChange(e.target.value)}
      />
    </label>
  );
}

/** The one AI provider form; `onClose` runs after a save and on cancel. */
export function AiSettingsPanel({ onClose }: { onClose: () => void }) {
  const shell = inDesktopShell();
  // Inside the shell the form waits for the credential store's first read, so a save never writes an
  // empty key over a stored one the form had not seen yet.
  const [draft, setDraft] = useState<Draft | null>(() => (shell ? null : readDraft()));
  const [problem, setProblem] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (!shell) return;
    let live = true;
    void loadShellKeys().then(() => {
      if (!live) return;
      setDraft(readDraft());
      setProblem(keyProblems());
    });
    return () => {
      live = false;
    };
  }, [shell]);

  const setAi = (patch: Partial<AiSettings>) => setDraft((d) => d && { ...d, ai: { ...d.ai, ...patch } });
  const setLm = (patch: Partial<LocalModelSettings>) => setDraft((d) => d && { ...d, lm: { ...d.lm, ...patch } });

  const save = async () => {
    if (!draft) return;
    setSaving(true);
    const results = await Promise.allSettled([saveAiSettings(draft.ai), saveLocalModelSettings(draft.lm)]);
    setSaving(false);
    const failed = results.flatMap((r) => (r.status === 'rejected' ? [(r.reason as Error).message] : []));
    if (failed.length > 0) setProblem(failed.join('; '));
    else onClose();
  };

  // A form of its own scopes the radio group: two of these open at once (the copilot's and a panel's)
  // would otherwise share one "ai-provider" group across the page and uncheck each other.
  return (
    <form className="ai-cfg" onSubmit={(e) => e.preventDefault()}>
      {PROVIDERS.map((p) => {
        const unavailable = shell && p.value === 'ours';
        const on = draft?.ai.provider === p.value;
        return (
          <div key={p.value}>
            <label className={`ai-prov${on ? ' ai-prov-on' : ''}${unavailable ? ' ai-prov-off' : ''}`}>
              <input
                type="radio"
                name="ai-provider"
                value={p.value}
                checked={on}
                disabled={!draft || unavailable}
                onChange={() => setAi({ provider: p.value })}
              />
              <span>
                <b>{p.label}</b>
                <small>{unavailable ? 'Not available in the desktop app.' : p.note}</small>
              </span>
            </label>
            {draft && on && p.value === 'local' && (
              <div className="ai-cfg-sub">
                <Field caption="server" value={draft.lm.url} placeholder="/lm/v1 (LM Studio via proxy)" onChange={(url) => setLm({ url })} />
                <Field caption="key" secret value={draft.lm.key} placeholder="only if your server requires one" onChange={(key) => setLm({ key })} />
              </div>
            )}
            {draft && on && p.value === 'byok' && (
              <div className="ai-cfg-sub">
                <Field caption="base URL" value={draft.ai.byokUrl} placeholder={DEFAULT_BYOK_URL} onChange={(byokUrl) => setAi({ byokUrl })} />
                <Field caption="api key" secret value={draft.ai.byokKey} placeholder="sk-…" onChange={(byokKey) => setAi({ byokKey })} />
                <Field
                  caption="model"
                  value={draft.ai.byokModel}
                  placeholder="e.g. llama-3.3-70b-versatile"
                  onChange={(byokModel) => setAi({ byokModel })}
                />
                <div className="ai-cfg-hint">works with any OpenAI-compatible API: OpenAI, Groq, Together, OpenRouter, Mistral…</div>
              </div>
            )}
          </div>
        );
      })}
      {!draft && <div className="ai-cfg-hint">reading the saved keys…</div>}
      {problem !== null && (
        <div className="ai-cfg-err" role="alert">
          {problem}
        </div>
      )}
      <div className="ai-cfg-actions">
        <button type="button" className="btn btn-mini" disabled={!draft || saving} onClick={() => void save()}>
          save
        </button>
        <button type="button" className="btn btn-mini" onClick={onClose}>
          cancel
        </button>
      </div>
    </form>
  );
}
