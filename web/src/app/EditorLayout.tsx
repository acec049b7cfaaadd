import type { CSSProperties } from 'react';
import { useUi } from '../store/useUi';
import { PromptHost } from './PromptHost';
import { AccountModal } from '../account';
import { Splitter } from './Splitter';
import { PanelToggles } from './PanelToggles';
import { FlowRecBanner, ShareBanner } from './Banners';
import { DiagramCanvas, MindmapCanvas } from '../canvas';
import { Inspector, Palette, TabBar } from '../panels';
import { AiSettingsEntry } from '../ai';

const panelWidth = (w: number) => ({ '--panel-w': `${w}px` }) as CSSProperties;

// The editor's regions. The top bar, the tab bar, the palette, the inspector and the canvases belong
// to their own modules and take their places here as they are built.

/** The editor page for an architecture document. */
export function ArchitectureEditor() {
  const paletteOpen = useUi((s) => s.paletteOpen);
  const inspectorOpen = useUi((s) => s.inspectorOpen);
  const paletteW = useUi((s) => s.paletteW);
  const inspectorW = useUi((s) => s.inspectorW);
  const shareView = useUi((s) => s.shareView);
  const flowRec = useUi((s) => s.flowRec);

  return (
    <div id="app" className="app">
      <AccountModal />
      <PromptHost />
      <header className="topbar-slot" />
      <div id="main" className="main">
        <aside className={paletteOpen ? 'panel-slot' : 'panel-slot panel-collapsed'} style={panelWidth(paletteW)}>
          <Palette />
        </aside>
        {paletteOpen && <Splitter side="left" />}
        <div id="stage" className="stage">
          <DiagramCanvas />
          {shareView && <ShareBanner />}
          {flowRec !== null && <FlowRecBanner flowId={flowRec} />}
          <PanelToggles />
          <AiSettingsEntry />
        </div>
        {inspectorOpen && <Splitter side="right" />}
        <aside className={inspectorOpen ? 'panel-slot' : 'panel-slot panel-collapsed'} style={panelWidth(inspectorW)}>
          <Inspector />
        </aside>
      </div>
      <footer className="tabbar-slot">
        <TabBar />
      </footer>
    </div>
  );
}

/** The editor page for a mindmap document. */
export function MindmapEditor() {
  return (
    <div id="app" className="app">
      <AccountModal />
      <PromptHost />
      <header className="topbar-slot" />
      <div id="main" className="main">
        <div id="stage" className="stage">
          <MindmapCanvas />
        </div>
      </div>
      <footer className="tabbar-slot">
        <TabBar />
      </footer>
    </div>
  );
}
