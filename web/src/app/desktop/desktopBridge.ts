/**
 * The front end's side of the desktop shell: answers the native menu and the command-line hand-off
 * with the shell's dialogs, text files and window title, and remembers which file each document
 * came from so that Save writes back to it.
 */
import { parseDocument, stringifyDocument } from '@vantrel/document';
import { startPacksFor } from '../../catalog';
import { exportRaster, exportSvg } from '../../canvas/export';
import { saveDoc } from '../../library';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { inDesktopShell, noteBridgeInstall } from '../desktopShell';
import { tell } from '../../shared/prompt';
import { DOC_EXTENSION, defaultSaveName, fileNameOfPath, windowTitleFor } from './fileNames';

// The shell's script interface, one chunk per module, loaded the first time it is needed.
const loadCommands = () => import('./shellCommands');
const loadEvents = () => import('./shellEvents');
const loadWindow = () => import('./shellWindow');
const loadDialogs = () => import('./shellDialogs');
const loadFiles = () => import('./shellFiles');

export const FIT_AFTER_OPEN_MS = 60;
export const OPEN_FAILED_TITLE = "Couldn't open file";
export const OPEN_FAILED_TEXT = "That file isn't a valid vantrel document.";
export const SAVE_FAILED_TITLE = "Couldn't save file";

const OPEN_FILTERS = [{ name: 'vantrel', extensions: [DOC_EXTENSION, 'json'] }];
const SAVE_FILTERS = [{ name: 'vantrel', extensions: [DOC_EXTENSION] }];

const reason = (e: unknown) => (e instanceof Error ? e.message : String(e));

export interface OpenOptions {
  /** Store the open document in the library before replacing it (not for the command-line hand-off). */
  storeOutgoing?: boolean;
}

export interface DesktopBridge {
  initDesktopBridge(): Promise<void>;
  openFilePath(path: string, options?: OpenOptions): Promise<void>;
  openFileDialog(): Promise<void>;
  writeDocFile(path: string): Promise<void>;
  saveFile(): Promise<void>;
  saveFileAs(): Promise<void>;
  setWindowTitleFromPath(path: string): void;
  currentFilePath(): string | undefined;
}

/** One bridge per page load; its file paths live in memory only. */
export function createDesktopBridge(): DesktopBridge {
  const docPaths = new Map<string, string>();
  let started = false;

  function setWindowTitleFromPath(path: string): void {
    void loadWindow()
      .then((w) => w.setTitle(windowTitleFor(path)))
      .catch(() => undefined);
  }

  const currentFilePath = () => docPaths.get(useDoc.getState().doc.id);

  async function openFilePath(path: string, { storeOutgoing = true }: OpenOptions = {}): Promise<void> {
    try {
      const files = await loadFiles();
      const doc = parseDocument(await files.readTextFile(path));
      if (storeOutgoing) await saveDoc(useDoc.getState().doc);
      useDoc.getState().replaceDoc(doc);
      noteBridgeInstall();
      startPacksFor(doc);
      docPaths.set(doc.id, path);
      const ui = useUi.getState();
      ui.addTab(doc.id, doc.name);
      ui.setPage('editor');
      setWindowTitleFromPath(path);
      setTimeout(() => useUi.getState().fitView(), FIT_AFTER_OPEN_MS);
    } catch {
      void tell(OPEN_FAILED_TITLE, OPEN_FAILED_TEXT);
    }
  }

  async function openFileDialog(): Promise<void> {
    let path: string | null;
    try {
      path = await (await loadDialogs()).openDialog({ filters: OPEN_FILTERS });
    } catch {
      return;  // no dialog, no file: nothing was asked of the user
    }
    if (path !== null) await openFilePath(path, { storeOutgoing: true });
  }

  async function writeDocFile(path: string): Promise<void> {
    const doc = useDoc.getState().doc;
    const files = await loadFiles();
    await files.writeTextFile(path, stringifyDocument(doc));
    docPaths.set(doc.id, path);
    setWindowTitleFromPath(path);
  }

  async function writeOrTell(path: string): Promise<void> {
    try {
      await writeDocFile(path);
    } catch (e) {
      void tell(SAVE_FAILED_TITLE, `The document could not be written to ${fileNameOfPath(path)}: ${reason(e)}.`);
    }
  }

  async function saveFileAs(): Promise<void> {
    let path: string | null;
    try {
      const dialogs = await loadDialogs();
      path = await dialogs.saveDialog({ defaultPath: defaultSaveName(useDoc.getState().doc.name), filters: SAVE_FILTERS });
    } catch (e) {
      void tell(SAVE_FAILED_TITLE, `The save dialog could not be shown: ${reason(e)}.`);
      return;
    }
    if (path !== null) await writeOrTell(path);
  }

  async function saveFile(): Promise<void> {
    const path = currentFilePath();
    await (path === undefined ? saveFileAs() : writeOrTell(path));
  }

  async function newDiagram(): Promise<void> {
    await saveDoc(useDoc.getState().doc);
    useDoc.getState().newDoc();
    noteBridgeInstall();
    const { id, name } = useDoc.getState().doc;
    useUi.getState().addTab(id, name);
  }

  const answers: Record<string, (payload: unknown) => Promise<void> | void> = {
    'menu://new': newDiagram,
    'menu://open': openFileDialog,
    'menu://save': saveFile,
    'menu://save-as': saveFileAs,
    'menu://export-png': () => exportRaster('png'),
    'menu://export-svg': () => exportSvg(),
    'menu://open-path': (payload) => (typeof payload === 'string' ? openFilePath(payload, { storeOutgoing: false }) : undefined),
  };

  async function initDesktopBridge(): Promise<void> {
    if (!inDesktopShell() || started) return;
    started = true;
    try {
      const [events, commands] = await Promise.all([loadEvents(), loadCommands()]);
      await Promise.all(
        Object.entries(answers).map(([name, answer]) =>
          events.listen(name, (e) => {
            void Promise.resolve()
              .then(() => answer(e.payload))
              .catch(() => undefined);
          }),
        ),
      );
      // Only now: the shell answers with the command-line document, which must find its listener.
      await commands.invoke('frontend_ready').catch(() => undefined);
    } catch {
      // Without its listeners the bridge stays silent; the page works as in a browser.
    }
  }

  return { initDesktopBridge, openFilePath, openFileDialog, writeDocFile, saveFile, saveFileAs, setWindowTitleFromPath, currentFilePath };
}

const bridge = createDesktopBridge();

export const {
  initDesktopBridge,
  openFilePath,
  openFileDialog,
  writeDocFile,
  saveFile,
  saveFileAs,
  setWindowTitleFromPath,
  currentFilePath,
} = bridge;
