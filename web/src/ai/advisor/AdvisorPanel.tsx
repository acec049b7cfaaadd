import { useState } from 'react';
import './advisor.css';
import { AiSettingsPanel } from '..';
import { DiscussTab } from './DiscussTab';
import { ReviewTab } from './ReviewTab';
import { useAdvisor, type AdvisorTab } from './useAdvisor';

const TABS: [AdvisorTab, string][] = [
  ['review', '✦ Review'],
  ['discuss', 'Discuss'],
];

/** The advisor in the inspector's place: review cards and the anchored discussion. */
export function AdvisorPanel() {
  const tab = useAdvisor((s) => s.tab);
  const [settingsShown, setSettingsShown] = useState(false);
  return (
    <aside className="inspector adv-panel" data-route="advisor">
      <div className="adv-header">
        <span className="adv-heading">✦ AI Advisor</span>
        <button
          type="button"
          className="btn-reset"
          title="AI provider: local model / your own key / built-in"
          aria-expanded={settingsShown}
          onClick={() => setSettingsShown((v) => !v)}
        >
          ⚙
        </button>
        <button type="button" className="btn-reset" title="close advisor" onClick={() => useAdvisor.getState().setOpen(false)}>
          ×
        </button>
      </div>
      {settingsShown && (
        <div className="adv-settings">
          <AiSettingsPanel onClose={() => setSettingsShown(false)} />
        </div>
      )}
      <div className="adv-tabs" role="tablist">
        {TABS.map(([key, label]) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            className={tab === key ? 'adv-tab adv-tab-on' : 'adv-tab'}
            onClick={() => useAdvisor.getState().setTab(key)}
          >
            {label}
          </button>
        ))}
      </div>
      <div className="adv-body">{tab === 'review' ? <ReviewTab /> : <DiscussTab />}</div>
    </aside>
  );
}
