import { useMemo, useRef } from 'react';
import './topbar.css';
import { inDesktopShell } from '../../shared/desktopShell';
import { runMenuAction } from '../../shared/menuActions';
import { docAssumedCount, multiCount, useDoc } from '../../store/useDoc';
import { copySelection, pasteClipboardEntry, useUi, type Theme } from '../../store/useUi';
import { storeOpenDocument } from '../docSwitch';
import { useRiskFindings } from '../useRiskFindings';
import { assumptionsChip, countsChip, diffChipText, riskChip } from './chipTexts';
import { downloadDocument, downloadJsonExport, importDocumentFile } from './fileActions';
import { FileMenu } from './FileMenu';
import { CLIPBOARD_PATHS, ICON_PATHS, LineIcon } from './LineIcon';
import { shareOpenDocument } from './shareLink';
import { useTopbarSlot, type TopbarSlot } from './topbarSlots';
import { VersionsMenu } from './VersionsMenu';
import { Wordmark } from './Wordmark';
import { modKeyHint } from '../../shared/keyHint';

const THEME_OPTIONS: [Theme, string][] = [
  ['dark', 'Dark'],
  ['light', 'Light'],
  ['system', 'System'],
];

function Slot({ name }: { name: TopbarSlot }) {
  const Filling = useTopbarSlot(name);
  return Filling ? <Filling /> : null;
}

function Divider() {
  return <span className="topbar-div" />;
}

function DocName() {
  const id = useDoc((s) => s.doc.id);
  const name = useDoc((s) => s.doc.name);
  return (
    <input
      className="doc-name"
      aria-label="document name"
      spellCheck={false}
      value={name}
      onFocus={() => useDoc.getState().snapshot()}
      onChange={(e) => {
        useDoc.getState().renameDoc(e.target.value);
        useUi.getState().renameTab(id, e.target.value);
      }}
    />
  );
}

function DiffChip() {
  const name = useUi((s) => s.diffView?.name);
  if (name === undefined) return null;
  return (
    <span className="chip chip-diff" title={diffChipText(name)}>
      diffing vs “<span className="chip-diff-name">{name}</span>”
      <button type="button" className="chip-x" title="exit diff" onClick={() => useUi.getState().setDiffView(null)}>
        ✕
      </button>
    </span>
  );
}

function StatusChips() {
  const nodes = useDoc((s) => s.doc.nodes);
  const edges = useDoc((s) => s.doc.edges);
  const findings = useRiskFindings();
  const counts = useMemo(() => countsChip({ nodes, edges }), [nodes, edges]);
  const asm = useMemo(() => assumptionsChip(docAssumedCount({ nodes })), [nodes]);
  const risk = riskChip(findings);
  const openRiskReport = () => {
    useDoc.getState().select(null);
    if (!useUi.getState().inspectorOpen) useUi.getState().toggleInspector();
  };
  return (
    <>
      <span className={counts.className}>{counts.text}</span>
      <span className={asm.className}>{asm.text}</span>
      {risk && (
        <button type="button" className={risk.className} title="open the risk report" onClick={openRiskReport}>
          <LineIcon d={ICON_PATHS.warn} size={12} />
          {risk.text}
        </button>
      )}
    </>
  );
}

function HistoryButtons() {
  const canUndo = useDoc((s) => s.past.length > 0);
  const canRedo = useDoc((s) => s.future.length > 0);
  return (
    <>
      <button type="button" className="btn btn-icon" title={`undo (${modKeyHint('Z')})`} disabled={!canUndo} onClick={() => useDoc.getState().undo()}>
        ↩
      </button>
      <button type="button" className="btn btn-icon" title={`redo (${modKeyHint('Z', { shift: true })})`} disabled={!canRedo} onClick={() => useDoc.getState().redo()}>
        ↪
      </button>
    </>
  );
}

function ClipboardButtons({ hidden }: { hidden: boolean }) {
  const selected = useDoc((s) => s.selection !== null || multiCount(s.multi) > 0);
  const filled = useUi((s) => s.clipboard !== null);
  return (
    <>
      <button type="button" className="btn btn-icon" title={`copy selection (${modKeyHint('C')})`} hidden={hidden} disabled={!selected} onClick={copySelection}>
        <LineIcon d={CLIPBOARD_PATHS.copy} size={14} />
      </button>
      <button type="button" className="btn btn-icon" title={`paste (${modKeyHint('V')})`} hidden={hidden} disabled={!filled} onClick={pasteClipboardEntry}>
        <LineIcon d={CLIPBOARD_PATHS.paste} size={14} />
      </button>
    </>
  );
}

function ThemeSelect() {
  const theme = useUi((s) => s.theme);
  return (
    <select
      className="theme-select"
      title="theme"
      aria-label="theme"
      value={theme}
      onChange={(e) => useUi.getState().setTheme(e.target.value as Theme)}
    >
      {THEME_OPTIONS.map(([value, label]) => (
        <option key={value} value={value}>
          {label}
        </option>
      ))}
    </select>
  );
}

/** The editor's header row, for architecture documents and mindmaps. */
export function Topbar() {
  const architecture = useDoc((s) => s.doc.kind !== 'mindmap');
  const shell = inDesktopShell();
  const fileInput = useRef<HTMLInputElement>(null);

  const leave = () => {
    void storeOpenDocument();
    if (!shell) useUi.getState().setPage('landing');
  };
  const importChosen = (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Emptied at once, so choosing the same file again is a change.
    input.value = '';
    if (file) void importDocumentFile(file);
  };

  return (
    <div className="topbar">
      <Wordmark onClick={leave} />
      {!shell && <Slot name="home" />}
      <DocName />
      <span className="topbar-spacer" />
      <DiffChip />
      {architecture && <StatusChips />}
      <Divider />
      <HistoryButtons />
      {architecture && (
        <button type="button" className="btn btn-icon" title="fit view (F)" onClick={() => useUi.getState().fitView()}>
          ⛶
        </button>
      )}
      <ClipboardButtons hidden={!architecture} />
      <Divider />
      {architecture && (
        <>
          <Slot name="lab" />
          <Slot name="copilot" />
          <Slot name="advisor" />
          {!shell && <Slot name="collab" />}
        </>
      )}
      <VersionsMenu />
      <Divider />
      <ThemeSelect />
      <Divider />
      <FileMenu
        onSave={() => (shell ? void runMenuAction('menu://save-as') : downloadDocument())}
        onImport={() => fileInput.current?.click()}
        onExportJson={downloadJsonExport}
        onShare={() => void shareOpenDocument()}
        hideShare={shell}
      />
      <input
        ref={fileInput}
        type="file"
        accept=".vantrel,.json,application/json"
        hidden
        onChange={(e) => importChosen(e.currentTarget)}
      />
    </div>
  );
}
