import { useCallback, useState } from 'react';
import { deleteVersion, listVersions, type VersionEntry } from '../../library';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { useDropdown } from './useDropdown';
import { diffAgainst, restoreVersion, saveCurrentAsVersion } from './versionActions';
import { versionDate } from './versionRules';

/** "⑂ Versions": named snapshots of the open document, to diff against, restore or delete. */
export function VersionsMenu() {
  const { open, setOpen, ref } = useDropdown<HTMLDivElement>();
  const [versions, setVersions] = useState<VersionEntry[]>([]);
  const docId = useDoc((s) => s.doc.id);
  const diffing = useUi((s) => s.diffView !== null);

  const reload = useCallback(async () => setVersions(await listVersions(docId)), [docId]);

  const toggle = () => {
    if (!open) void reload();
    setOpen(!open);
  };
  const saveNew = async () => {
    if (await saveCurrentAsVersion(versions.length)) await reload();
  };
  const remove = async (key: string) => {
    const deleted = await deleteVersion(key).then(
      () => true,
      () => false,
    );
    if (deleted) await reload();
  };
  const closeAfter = (run: () => void) => () => {
    run();
    setOpen(false);
  };

  return (
    <div className="menu-anchor" ref={ref}>
      <button type="button" className={diffing ? 'btn btn-diffing' : 'btn'} aria-expanded={open} onClick={toggle}>
        ⑂ Versions
      </button>
      {open && (
        <div className="dropdown versions-menu" role="menu">
          <button type="button" role="menuitem" className="ctx-item" onClick={() => void saveNew()}>
            ＋ Save current as version…
          </button>
          <div className="ctx-divider" />
          {versions.length === 0 && <div className="versions-empty">no saved versions yet — save one, keep designing, then diff</div>}
          {versions.map((v) => (
            <div key={v.key} className="version-row">
              <div className="version-text">
                <div className="version-name">{v.name}</div>
                <div className="version-date">{versionDate(v.savedAt)}</div>
              </div>
              <button type="button" className="btn btn-mini" title="diff current vs this" onClick={closeAfter(() => diffAgainst(v))}>
                diff
              </button>
              <button type="button" className="btn btn-mini" title="restore this version" onClick={closeAfter(() => restoreVersion(v.doc))}>
                ⤺
              </button>
              <button type="button" className="btn btn-mini" title="delete version" onClick={() => void remove(v.key)}>
                ×
              </button>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
