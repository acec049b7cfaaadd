import { memo, useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { switchToDoc } from '../panels';
import { useUi } from '../store/useUi';
import { getLastOpened, listDocs, listFolders, type DocSummary, type FolderEntry } from '../library';
import { syncCloud } from '../library/cloud';
import { HomeHeader } from './HomeHeader';
import { HomeMenu, type MenuEntry } from './HomeMenu';
import { deepCounts, folderChain, homeTree, moveTargets, pasteName, plural, shownFolder, timeAgo } from './homeView';
import * as actions from './homeActions';
import './home.css';

export const MINDMAP_SWITCH = 'pellorn-mindmap';
const mindmapsOn = () => {
  try {
    return localStorage.getItem(MINDMAP_SWITCH) === '1';
  } catch {
    return false;
  }
};

const PlusIcon = () => (
  <svg width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
    <path d="M6 1.5v9M1.5 6h9" stroke="currentColor" strokeWidth="1.6" strokeLinecap="round" />
  </svg>
);
const FolderIcon = () => (
  <svg className="home-icon" width="18" height="18" viewBox="0 0 18 18" aria-hidden="true">
    <path d="M2 5a1.5 1.5 0 0 1 1.5-1.5h3.2l1.6 1.8h6.2A1.5 1.5 0 0 1 16 6.8v6.7a1.5 1.5 0 0 1-1.5 1.5h-11A1.5 1.5 0 0 1 2 13.5z" fill="none" stroke="currentColor" strokeWidth="1.3" />
  </svg>
);
const DocIcon = () => (
  <svg className="home-icon" width="18" height="18" viewBox="0 0 18 18" aria-hidden="true">
    <rect x="2.5" y="3" width="13" height="12" rx="2" fill="none" stroke="currentColor" strokeWidth="1.3" />
    <circle cx="6" cy="7" r="1.4" fill="currentColor" />
    <circle cx="12" cy="11" r="1.4" fill="currentColor" />
    <path d="M7.2 7.6 10.8 10.4" stroke="currentColor" strokeWidth="1.1" />
  </svg>
);

type Menu = { x: number; y: number; doc: DocSummary | null };
interface Lists {
  loaded: boolean;
  docs: DocSummary[];
  folders: FolderEntry[];
}

/** The library listings, loaded on mount and after a cloud pass that the visit starts. */
function useLibraryLists() {
  const [lists, setLists] = useState<Lists>({ loaded: false, docs: [], folders: [] });
  const alive = useRef(true);
  const reload = useCallback(async () => {
    const [docs, folders] = await Promise.all([listDocs(), listFolders()]);
    if (alive.current) setLists({ loaded: true, docs, folders });
  }, []);
  useEffect(() => {
    alive.current = true;
    void reload();
    syncCloud().then(reload, () => undefined);
    return () => {
      alive.current = false;
    };
  }, [reload]);
  return { lists, reload };
}

interface RowProps {
  summary: DocSummary;
  recent: boolean;
  targets: { id: string; label: string }[];
  folderKey: string;
  act(run: () => Promise<unknown>): void;
  onMenu(e: MouseEvent, doc: DocSummary): void;
}

const DocRow = memo(function DocRow({ summary, recent, targets, folderKey, act, onMenu }: RowProps) {
  // The actions show only under the pointer or focus, so the move list's options (one per folder, in every
  // row) are built the first time either reaches the row; until then it holds the document's own folder.
  const [reached, setReached] = useState(false);
  const reach = () => setReached(true);
  const options = reached ? targets : targets.filter((t) => t.id === folderKey);
  return (
    <div className="home-row home-doc" onContextMenu={(e) => onMenu(e, summary)} onPointerEnter={reach} onFocus={reach}>
      <button type="button" className="home-row-main" onClick={() => void switchToDoc(summary.id)}>
        <DocIcon />
        <span className="home-name">{summary.name}</span>
        {recent && <span className="home-tag">recent</span>}
        <span className="home-meta">
          {plural(summary.nodeCount, 'component')} · {timeAgo(summary.savedAt)}
        </span>
      </button>
      <span className="home-row-actions">
        <button type="button" className="btn btn-sm" onClick={() => useUi.getState().setHomeClipboard({ docId: summary.id, name: summary.name })}>
          Copy
        </button>
        {targets.length > 0 && (
          <select
            className="home-move"
            title="move to folder"
            aria-label="move to folder"
            value={folderKey}
            onChange={(e) => act(() => actions.moveDoc(summary.id, e.target.value === '' ? null : e.target.value))}
          >
            <option value="">All diagrams</option>
            {options.map((t) => (
              <option key={t.id} value={t.id}>
                {t.label}
              </option>
            ))}
          </select>
        )}
        <button type="button" className="btn btn-sm" onClick={() => act(() => actions.renameDocAsked(summary))}>
          Rename
        </button>
        <button type="button" className="btn btn-sm btn-danger" onClick={() => act(() => actions.deleteDocAsked(summary))}>
          Delete
        </button>
      </span>
    </div>
  );
});

/** The signed-in user's library: folders, documents, creation, copy and paste, and the account controls. */
export function HomePage() {
  const { lists, reload } = useLibraryLists();
  const remembered = useUi((s) => s.homeFolder);
  const clip = useUi((s) => s.homeClipboard);
  const [menu, setMenu] = useState<Menu | null>(null);
  const tree = useMemo(() => homeTree(lists.docs, lists.folders), [lists]);
  const counts = useMemo(() => deepCounts(tree), [tree]);
  const targets = useMemo(() => moveTargets(tree), [tree]);
  const at = shownFolder(tree, remembered);
  const crumbs = folderChain(tree, at);
  const current = at === null ? null : tree.byId.get(at)!;
  const folders = tree.children.get(at) ?? [];
  const docs = tree.docsIn.get(at) ?? [];
  const recent = getLastOpened();
  const mindmaps = mindmapsOn();
  const show = (id: string | null) => useUi.getState().setHomeFolder(id);

  const act = useCallback((run: () => Promise<unknown>) => void run().then(reload, () => undefined), [reload]);
  const onMenu = useCallback((e: MouseEvent, doc: DocSummary | null) => {
    e.preventDefault();
    e.stopPropagation();
    setMenu({ x: e.clientX, y: e.clientY, doc });
  }, []);
  const closeMenu = useCallback(() => setMenu(null), []);

  const create = (kind: actions.NewKind) => void actions.createDoc(kind, at).catch(() => undefined);
  const paste = () => clip && act(() => actions.pasteDoc(clip.docId, at));

  const menuEntries = (doc: DocSummary | null): MenuEntry[] =>
    doc
      ? [
          { label: 'Open', run: () => void switchToDoc(doc.id) },
          { label: 'Copy', run: () => useUi.getState().setHomeClipboard({ docId: doc.id, name: doc.name }) },
          { label: 'Rename', run: () => act(() => actions.renameDocAsked(doc)) },
          { label: '', divider: true },
          { label: 'Delete', danger: true, run: () => act(() => actions.deleteDocAsked(doc)) },
        ]
      : [
          ...(clip ? [{ label: `Paste “${pasteName(clip.name)}” here`, run: paste }] : []),
          { label: 'New diagram', run: () => create('blank') },
          ...(mindmaps ? [{ label: 'New mindmap', run: () => create('mindmap') }] : []),
          { label: 'New folder', run: () => act(() => actions.newFolder(at)) },
        ];

  return (
    <div className="home">
      <HomeHeader />
      <div className="home-column">
        <nav className="home-crumbs" aria-label="breadcrumb">
          <button type="button" className={at === null ? 'home-crumb current' : 'home-crumb'} onClick={() => show(null)}>
            All diagrams
          </button>
          {crumbs.map((f, i) => (
            <span key={f.id} className="home-crumb-step">
              <span className="home-crumb-sep">/</span>
              {i === crumbs.length - 1 ? (
                <span className="home-crumb current">{f.name}</span>
              ) : (
                <button type="button" className="home-crumb" onClick={() => show(f.id)}>
                  {f.name}
                </button>
              )}
            </span>
          ))}
        </nav>

        <div className="home-toolbar">
          <button type="button" className="btn btn-primary-cta" onClick={() => create('blank')}>
            <PlusIcon /> New diagram
          </button>
          <button type="button" className="btn" onClick={() => create('sample')}>
            New from sample
          </button>
          {mindmaps && (
            <button type="button" className="btn" onClick={() => create('mindmap')}>
              <PlusIcon /> New mindmap
            </button>
          )}
          <button type="button" className="btn" onClick={() => act(() => actions.newFolder(at))}>
            <PlusIcon /> New folder
          </button>
          <a className="btn" href="/templates/" title="50 importable architectures">
            Templates
          </a>
          {clip && (
            <button type="button" className="btn" title={`paste “${clip.name}” here`} onClick={paste}>
              Paste “{pasteName(clip.name)}”
            </button>
          )}
          {current && (
            <span className="home-folder-actions">
              <button type="button" className="btn" onClick={() => act(() => actions.renameFolderAsked(current))}>
                Rename folder
              </button>
              <button type="button" className="btn btn-danger" onClick={() => act(() => actions.deleteFolderAsked(current))}>
                Delete folder
              </button>
            </span>
          )}
        </div>

        <div className="home-list" onContextMenu={(e) => onMenu(e, null)}>
          {folders.map((f) => {
            const subs = tree.children.get(f.id)?.length ?? 0;
            return (
              <button key={f.id} type="button" className="home-row home-folder" onClick={() => show(f.id)}>
                <FolderIcon />
                <span className="home-name">{f.name}</span>
                <span className="home-meta">
                  {subs > 0 && `${plural(subs, 'folder')} · `}
                  {plural(counts.get(f.id) ?? 0, 'diagram')}
                </span>
                <span className="home-chevron">›</span>
              </button>
            );
          })}
          {docs.map((d) => (
            <DocRow key={d.id} summary={d} recent={d.id === recent} targets={targets} folderKey={tree.byId.has(d.folderId ?? '') ? d.folderId! : ''} act={act} onMenu={onMenu} />
          ))}
          {lists.loaded && folders.length === 0 && docs.length === 0 && (
            <p className="home-empty">
              {at === null ? 'nothing here yet — create your first diagram' : 'this folder is empty — create a diagram or a subfolder here'}
            </p>
          )}
        </div>
      </div>
      {menu && <HomeMenu x={menu.x} y={menu.y} entries={menuEntries(menu.doc)} onClose={closeMenu} />}
    </div>
  );
}
