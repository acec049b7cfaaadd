/**
 * The front end's side of the desktop shell: answers the native menu and the command-line hand-off
 * with the shell's dialogs, text files and window title, and remembers which file each document
 * came from so that Save writes back to it. The page's own controls ask for its menu answers by name
 * (`runMenuAction`).
 */
import { parseDocument, stringifyDocument } from '@vantrel/document';
import { startPacksFor } from '../../catalog';
import { loadImageExport } from '../../canvas/export';
import { saveDoc } from '../../library';
import { beforeOpeningName, keepStoredAsVersion } from '../../library/keepStoredVersion';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { flushAutosave } from '../autosave';
import { inDesktopShell } from '../../shared/desktopShell';
import { answerMenuActions } from '../../shared/menuActions';
import { noteBridgeInstall } from './bridgeInstalls';
import { tell } from '../../shared/prompt';
import { DOC_EXTENSION, defaultSaveName, fileNameOfPath, windowTitleFor } from './fileNames';
import { openFailedTitle, openFailureText } from './openFailure';

// The shell's script interface, one chunk per module, loaded the first time it is needed.
const loadCommands = () => import('./shellCommands');
const loadEvents = () => import('./shellEvents');
const loadWindow = () => import('./shellWindow');
const loadDialogs = () => import('./shellDialogs');
const loadFiles = () => import('./shellFiles');

export const FIT_AFTER_OPEN_MS = 60;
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
  setWindowTitleFromPath(path: string | undefined): void;
  currentFilePath(): string | undefined;
  /** Stops following the open document (a page has one bridge for its life; tests make several). */
  dispose(): void;
}

/** One bridge per page load; its file paths live in memory only. */
export function createDesktopBridge(): DesktopBridge {
  const docPaths = new Map<string, string>();
  let started = false;
  let stopFollowing = () => {};
  let stopAnswering = () => {};
  // What the window shows: the shell opens it titled "vantrel".
  let shownTitle = windowTitleFor(undefined);

  function setWindowTitleFromPath(path: string | undefined): void {
    const title = windowTitleFor(path);
    if (title === shownTitle) return;
    shownTitle = title;
    void loadWindow()
      .then((w) => w.setTitle(title))
      .catch(() => undefined);
  }

  const currentFilePath = () => docPaths.get(useDoc.getState().doc.id);

  /** The title names the open document's file, whichever way it became the open one. */
  const showOpenDocTitle = () => setWindowTitleFromPath(currentFilePath());

  async function openFilePath(path: string, { storeOutgoing = true }: OpenOptions = {}): Promise<void> {
    let text: string | undefined;
    try {
      const files = await loadFiles();
      text = await files.readTextFile(path);
      const doc = parseDocument(text);
      if (storeOutgoing) await saveDoc(useDoc.getState().doc);
      // A file carries its document's id, and two files saved from one document share it.
      await keepStoredAsVersion(doc, beforeOpeningName(fileNameOfPath(path)));
      docPaths.set(doc.id, path);
      const store = useDoc.getState();
      // The same document again (a second file of it): one undo step brings the open edits back.
      if (store.doc.id === doc.id) store.commitDoc(doc);
      else store.replaceDoc(doc);
      noteBridgeInstall();
      startPacksFor(doc);
      const ui = useUi.getState();
      ui.addTab(doc.id, doc.name);
      ui.setPage('editor');
      showOpenDocTitle();
      // Fitted before its first render where the canvas is shown: drawn at the outgoing view first, a
      // large design's long edges crossing it were mounted as SVG and held WebKitGTK for a minute. Again
      // once the editor has laid out, for an open from another page.
      ui.fitView();
      setTimeout(() => useUi.getState().fitView(), FIT_AFTER_OPEN_MS);
    } catch (e) {
      void tell(openFailedTitle(path), openFailureText(e, text));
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
    showOpenDocTitle();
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
      // In the file's folder under its name when the document has one; the shell adds a missing extension.
      const defaultPath = currentFilePath() ?? defaultSaveName(useDoc.getState().doc.name);
      path = await dialogs.saveDialog({ defaultPath, filters: SAVE_FILTERS });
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
    'menu://export-png': async () => (await loadImageExport()).exportRaster('png'),
    'menu://export-svg': async () => (await loadImageExport()).exportSvg(),
    'menu://open-path': (payload) => (typeof payload === 'string' ? openFilePath(payload, { storeOutgoing: false }) : undefined),
  };

  async function initDesktopBridge(): Promise<void> {
    if (!inDesktopShell() || started) return;
    started = true;
    // The top bar's File menu asks for the same answers as the native menu.
    stopAnswering = answerMenuActions(async (action) => answers[action](undefined));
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
      stopFollowing = useDoc.subscribe((state, previous) => {
        if (state.doc.id !== previous.doc.id) showOpenDocTitle();
      });
      // Only now: the shell answers with the command-line document, which must find its listener.
      await commands.invoke('frontend_ready').catch(() => undefined);
      events.beforeQuit(flushAutosave);
    } catch {
      // Without its listeners the bridge stays silent; the page works as in a browser.
    }
  }

  const dispose = () => {
    stopFollowing();
    stopAnswering();
  };

  return { initDesktopBridge, openFilePath, openFileDialog, writeDocFile, saveFile, saveFileAs, setWindowTitleFromPath, currentFilePath, dispose };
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
