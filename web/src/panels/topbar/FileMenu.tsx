import { Fragment } from 'react';
import { track } from '../../shared/usage';
import { loadImageExport } from '../../canvas/export';
import { useDropdown } from './useDropdown';

export interface FileMenuProps {
  onSave(): void;
  onImport(): void;
  onExportJson(): void;
  onShare(): void;
  hideShare: boolean;
}

interface Entry {
  label: string;
  hint: string;
  run(): void;
  /** Starts a group after a divider. */
  group?: true;
}

function exportAs(format: 'png' | 'jpg' | 'svg') {
  track('export', { format });
  void loadImageExport().then((m) => (format === 'svg' ? m.exportSvg() : m.exportRaster(format)));
}

/** The "File" button and its drop-down: save, open, the exports and the share link. */
export function FileMenu({ onSave, onImport, onExportJson, onShare, hideShare }: FileMenuProps) {
  const { open, setOpen, ref } = useDropdown<HTMLDivElement>();
  const entries: Entry[] = [
    { label: 'Save as .vantrel', hint: 'the portable diagram file', run: onSave },
    { label: 'Open .vantrel…', hint: 'or a .json diagram', run: onImport },
    {
      label: 'Export JSON',
      hint: 'the document — re-importable',
      group: true,
      run: () => {
        track('export', { format: 'json' });
        onExportJson();
      },
    },
    { label: 'Export PNG', hint: 'crisp 2× image', run: () => exportAs('png') },
    { label: 'Export JPG', hint: 'smaller file', run: () => exportAs('jpg') },
    { label: 'Export SVG', hint: 'vector — infinite zoom', run: () => exportAs('svg') },
  ];
  if (!hideShare) entries.push({ label: 'Share link', hint: 'read-only snapshot', group: true, run: onShare });

  return (
    <div className="menu-anchor" ref={ref}>
      <button type="button" className="btn btn-accent" aria-expanded={open} onClick={() => setOpen(!open)}>
        File
      </button>
      {open && (
        <div className="dropdown file-menu" role="menu">
          {entries.map((entry) => (
            <Fragment key={entry.label}>
              {entry.group && <div className="ctx-divider" />}
              <button
                type="button"
                role="menuitem"
                className="ctx-item"
                onClick={() => {
                  setOpen(false);
                  entry.run();
                }}
              >
                {entry.label}
                <span className="file-hint">{entry.hint}</span>
              </button>
            </Fragment>
          ))}
        </div>
      )}
    </div>
  );
}
