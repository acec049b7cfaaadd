import './panels.css';
import { modKeyHint } from '../shared/keyHint';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { newCanvasInFolder, switchToDoc } from './docSwitch';

/** The strip of open-document tabs at the foot of the editor. */
export function TabBar() {
  const tabs = useUi((s) => s.tabs);
  const openId = useDoc((s) => s.doc.id);
  return (
    <div className="tabbar" role="tablist">
      {tabs.map((t) => {
        const active = t.id === openId;
        return (
          <div
            key={t.id}
            className={active ? 'tab tab-active' : 'tab'}
            role="tab"
            aria-selected={active}
            title={t.name}
            onClick={() => {
              if (!active) void switchToDoc(t.id);
            }}
          >
            <span className="tab-name">{t.name}</span>
            <button
              type="button"
              className="tab-x"
              title="close tab (keeps the diagram)"
              onClick={(e) => {
                e.stopPropagation();
                useUi.getState().closeTab(t.id);
              }}
            >
              ×
            </button>
          </div>
        );
      })}
      <button type="button" className="tab-add" title="new canvas (same folder)" onClick={() => void newCanvasInFolder()}>
        ＋
      </button>
      <span className="tabbar-hint">copy on one canvas, {modKeyHint('V')} on another — the clipboard travels</span>
    </div>
  );
}
