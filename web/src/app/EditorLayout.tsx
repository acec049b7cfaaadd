import type { CSSProperties, ReactNode } from 'react';
import { useUi } from '../store/useUi';
import { PromptHost } from './PromptHost';
import { AccountModal } from '../account';
import { Splitter } from './Splitter';
import { PanelToggles } from './PanelToggles';
import { FlowRecBanner, ShareBanner } from './Banners';
import { DiagramCanvas, mindmapCanvas } from '../canvas';
import { fillTopbarSlot, Inspector, Palette, TabBar, Topbar } from '../panels';
import { CopilotButton, CopilotHero, CopilotPanel } from '../ai';
import { LabSwitch } from '../risk';
import { AdvisorButton } from '../ai/advisor';
import { HomeButton } from './HomeButton';
import { CollabControls } from '../collab/CollabControls';

const panelWidth = (w: number) => ({ '--panel-w': `${w}px` }) as CSSProperties;

// The editor's regions; each belongs to its own module.

fillTopbarSlot('lab', LabSwitch);
fillTopbarSlot('copilot', CopilotButton);
fillTopbarSlot('advisor', AdvisorButton);
fillTopbarSlot('home', HomeButton);
fillTopbarSlot('collab', CollabControls);

/** What both editor pages share: the dialogs, the top bar above the page's own regions, the tab bar below. */
function EditorFrame({ children }: { children: ReactNode }) {
  return (
    <div id="app" className="app">
      <AccountModal />
      <PromptHost />
      <header className="topbar-slot">
        <Topbar />
      </header>
      <div id="main" className="main">
        {children}
      </div>
      <footer className="tabbar-slot">
        <TabBar />
      </footer>
    </div>
  );
}

/** The editor page for an architecture document. */
export function ArchitectureEditor() {
  const paletteOpen = useUi((s) => s.paletteOpen);
  const inspectorOpen = useUi((s) => s.inspectorOpen);
  const paletteW = useUi((s) => s.paletteW);
  const inspectorW = useUi((s) => s.inspectorW);
  const shareView = useUi((s) => s.shareView);
  const flowRec = useUi((s) => s.flowRec);

  return (
    <EditorFrame>
      <aside className={paletteOpen ? 'panel-slot' : 'panel-slot panel-collapsed'} style={panelWidth(paletteW)}>
        <Palette />
      </aside>
      {paletteOpen && <Splitter side="left" />}
      <div id="stage" className="stage">
        <DiagramCanvas />
        <CopilotHero />
        <CopilotPanel />
        {shareView && <ShareBanner />}
        {flowRec !== null && <FlowRecBanner flowId={flowRec} />}
        <PanelToggles />
      </div>
      {inspectorOpen && <Splitter side="right" />}
      <aside className={inspectorOpen ? 'panel-slot' : 'panel-slot panel-collapsed'} style={panelWidth(inspectorW)}>
        <Inspector />
      </aside>
    </EditorFrame>
  );
}

/** The editor page for a mindmap document. */
export function MindmapEditor() {
  return (
    <EditorFrame>
      <div id="stage" className="stage">
        <mindmapCanvas.View />
      </div>
    </EditorFrame>
  );
}
