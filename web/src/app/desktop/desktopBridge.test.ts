// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { stringifyDocument, type Document } from '@vantrel/document';
import { getDoc, listVersions, saveDoc } from '../../library';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { SHELL_INTERNALS } from '../../shared/desktopShell';
import { bridgeInstallCount } from './bridgeInstalls';
import { runMenuAction } from '../../shared/menuActions';
import { usePrompt } from '../../shared/prompt';
import { createDesktopBridge, FIT_AFTER_OPEN_MS, type DesktopBridge } from './desktopBridge';
import { defaultSaveName, fileNameOfPath, windowTitleFor } from './fileNames';
import type { ShellEvent } from './shellCommands';

type Answer = (args: Record<string, unknown>) => unknown;

/** A stand-in for the shell's internals object: answers by command name, records every call. */
class FakeShell {
  calls: Array<[string, Record<string, unknown>]> = [];
  listeners = new Map<string, (e: ShellEvent) => void>();
  files = new Map<string, string>();
  answers: Record<string, Answer> = {
    frontend_ready: () => null,
    'window.set_title': () => null,
    'fs.read_text_file': ({ path }) => {
      const text = this.files.get(String(path));
      if (text === undefined) throw new Error(`not-found: cannot read ${String(path)}: No such file or directory`);
      return text;
    },
    'fs.write_text_file': ({ path, contents }) => void this.files.set(String(path), String(contents)),
  };
  /** Lets a test hold listener registrations back. */
  registration: Promise<void> = Promise.resolve();
  quitWork: Array<() => Promise<void>> = [];

  readonly internals = {
    invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
      this.calls.push([cmd, args]);
      const answer = this.answers[cmd];
      if (!answer) throw new Error(`unknown command ${cmd}`);
      return answer(args) ?? null;
    },
    listen: async (event: string, handler: (e: ShellEvent) => void) => {
      await this.registration;
      this.listeners.set(event, handler);
      return () => this.listeners.delete(event);
    },
    beforeQuit: (work: () => Promise<void>) => void this.quitWork.push(work),
  };

  emit(event: string, payload: unknown = null) {
    const handler = this.listeners.get(event);
    if (!handler) throw new Error(`no listener for ${event}`);
    handler({ event, payload });
  }
  callsOf(cmd: string) {
    return this.calls.filter(([c]) => c === cmd).map(([, args]) => args);
  }
  titles() {
    return this.callsOf('window.set_title').map((a) => a.title);
  }
}

function doc(id: string, name: string, extra: Partial<Document> = {}): Document {
  return {
    docVersion: 1,
    id,
    name,
    nodes: { n1: { type: 'server', x: 10, y: 20, label: 'api' } },
    edges: {},
    meta: { createdAt: '2025-01-01T00:00:00.000Z', modifiedAt: '2025-01-02T00:00:00.000Z' },
    ...extra,
  };
}

/** Waits until every pending module load, shell answer and library write has run. */
async function settle(check: () => boolean = () => true) {
  await vi.waitFor(() => {
    if (!check()) throw new Error('not yet');
  });
}

let shell: FakeShell;
let bridge: DesktopBridge;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  shell = new FakeShell();
  Object.defineProperty(window, SHELL_INTERNALS, { value: shell.internals, configurable: true });
  bridge = createDesktopBridge();
  useDoc.getState().replaceDoc(doc('open-doc', 'open one'));
  useUi.setState({ tabs: [], page: 'home' });
  usePrompt.getState().finish(null);
});

afterEach(() => {
  bridge.dispose();
  delete (window as unknown as Record<string, unknown>)[SHELL_INTERNALS];
  vi.useRealTimers();
});

const shownMessage = () => usePrompt.getState().req;

describe('file names', () => {
  it.each([
    ['untitled architecture', 'untitled-architecture.vantrel'],
    ['two  blanks', 'two-blanks.vantrel'],
    ['tab\tand\nnewline', 'tab-and-newline.vantrel'],
    ['', 'diagram.vantrel'],
    ['   ', '-.vantrel'],
    [' edge ', '-edge-.vantrel'],
  ])('the document %j is offered as %s', (name, expected) => {
    expect(defaultSaveName(name)).toBe(expected);
  });

  it.each([
    ['/home/ada/designs/shop.vantrel', 'shop.vantrel'],
    ['C:\\Users\\ada\\shop.vantrel', 'shop.vantrel'],
    ['C:\\Users\\ada/mixed\\last.vantrel.json', 'last.vantrel.json'],
    ['relative.vantrel', 'relative.vantrel'],
    ['/home/ada/two\nlines.vantrel', 'two\u240alines.vantrel'],
    ['/home/ada/tab\tand\rreturn\x7f.vantrel', 'tab\u2409and\u240dreturn\u2421.vantrel'],
  ])('%j titles the window after %j', (path, name) => {
    expect(fileNameOfPath(path)).toBe(name);
    expect(windowTitleFor(path)).toBe(`${name} — vantrel`);
  });
});

describe('start', () => {
  it('calls frontend_ready once, only after all seven listeners are in place', async () => {
    let release!: () => void;
    shell.registration = new Promise((r) => (release = r));
    const started = bridge.initDesktopBridge();
    await new Promise((r) => setTimeout(r, 20));
    expect(shell.calls).toEqual([]);
    release();
    await started;
    expect([...shell.listeners.keys()].sort()).toEqual([
      'menu://export-png', 'menu://export-svg', 'menu://new', 'menu://open', 'menu://open-path', 'menu://save', 'menu://save-as',
    ]);
    expect(shell.calls).toEqual([['frontend_ready', {}]]);
    await bridge.initDesktopBridge();
    expect(shell.callsOf('frontend_ready')).toHaveLength(1);
  });

  it('settles when frontend_ready or a registration fails', async () => {
    shell.answers.frontend_ready = () => {
      throw new Error('refused');
    };
    await expect(bridge.initDesktopBridge()).resolves.toBeUndefined();
    const other = createDesktopBridge();
    shell.registration = Promise.reject(new Error('no events'));
    await expect(other.initDesktopBridge()).resolves.toBeUndefined();
  });

  it('does nothing outside the shell', async () => {
    delete (window as unknown as Record<string, unknown>)[SHELL_INTERNALS];
    await bridge.initDesktopBridge();
    expect(shell.listeners.size).toBe(0);
    expect(shell.calls).toEqual([]);
  });
});

describe('opening a file', () => {
  beforeEach(() => bridge.initDesktopBridge());

  it('installs the handed-over document in its own tab, titles the window, and fits the view before its first render and again 60 ms later', async () => {
    const file = doc('file-doc', 'checkout flow');
    shell.files.set('/data/checkout.vantrel', stringifyDocument(file));
    let installedAt = 0;
    let fittedAt = 0;
    let fitsAtRender = -1;
    const fit = vi.fn(() => void (fittedAt = performance.now()));
    const realFit = useUi.getState().fitView;
    useUi.setState({ fitView: fit });
    const unsubscribe = useDoc.subscribe((s) => {
      if (s.doc.id !== 'file-doc' || installedAt) return;
      installedAt = performance.now();
      // React renders the installed document in a microtask: the view must be fitted by then.
      queueMicrotask(() => (fitsAtRender = fit.mock.calls.length));
    });
    onTestFinished(() => {
      unsubscribe();
      useUi.setState({ fitView: realFit });
    });
    const installs = bridgeInstallCount();
    shell.emit('menu://open-path', '/data/checkout.vantrel');
    await settle(() => useDoc.getState().doc.id === 'file-doc');
    expect(useDoc.getState().doc).toEqual(file);
    expect(useUi.getState().tabs).toEqual([{ id: 'file-doc', name: 'checkout flow' }]);
    expect(useUi.getState().page).toBe('editor');
    expect(bridgeInstallCount()).toBe(installs + 1);
    expect(bridge.currentFilePath()).toBe('/data/checkout.vantrel');
    await settle(() => shell.titles().length > 0);
    expect(shell.titles()).toEqual(['checkout.vantrel — vantrel']);
    expect(fitsAtRender).toBe(1);
    await settle(() => fit.mock.calls.length === 2);
    expect(fittedAt - installedAt).toBeGreaterThanOrEqual(FIT_AFTER_OPEN_MS - 2);
    // The hand-off happens while start-up is still choosing a document: the outgoing one is not stored.
    expect(await getDoc('open-doc')).toBeNull();
  });

  it('ignores an open-path event without a string payload', async () => {
    shell.emit('menu://open-path', { path: '/data/x.vantrel' });
    shell.emit('menu://open-path', null);
    await new Promise((r) => setTimeout(r, 20));
    expect(shell.callsOf('fs.read_text_file')).toEqual([]);
    expect(useDoc.getState().doc.id).toBe('open-doc');
  });

  it('asks with the dialog filtered to vantrel and json, and stores the outgoing document first', async () => {
    shell.files.set('/data/export.vantrel.json', stringifyDocument(doc('json-doc', 'exported')));
    shell.answers['dialog.open'] = () => '/data/export.vantrel.json';
    shell.emit('menu://open');
    await settle(() => useDoc.getState().doc.id === 'json-doc');
    expect(shell.callsOf('dialog.open')).toEqual([{ filters: [{ name: 'vantrel', extensions: ['vantrel', 'json'] }] }]);
    expect((await getDoc('open-doc'))?.name).toBe('open one');
  });

  it('renames the tab of a document id that is already open in one', async () => {
    useUi.setState({ tabs: [{ id: 'file-doc', name: 'old name' }, { id: 'other', name: 'other' }] });
    shell.files.set('/data/a.vantrel', stringifyDocument(doc('file-doc', 'new name')));
    await bridge.openFilePath('/data/a.vantrel');
    expect(useUi.getState().tabs).toEqual([{ id: 'file-doc', name: 'new name' }, { id: 'other', name: 'other' }]);
  });

  const unreadable = (message: string) => () => {
    throw new Error(message);
  };
  it.each([
    ['a missing file', undefined, undefined, "That file doesn't exist."],
    ['a file that is not JSON', 'not json {', undefined, "That file isn't a valid vantrel document."],
    ['JSON that is no document', '{"name":"just a name"}', undefined, "That file isn't a valid vantrel document."],
    ['a document from a newer version', JSON.stringify({ ...doc('future', 'future'), docVersion: 99 }), undefined,
      'That file was made by a newer version of vantrel.'],
    ['a file that cannot be read', undefined, unreadable('unreadable: Permission denied'), "That file can't be read: Permission denied."],
    ['a file over the size limit', undefined, unreadable('too-large: it is 80.1 MB and files of at most 64 MB are opened'),
      'That file is too large to open: it is 80.1 MB and files of at most 64 MB are opened.'],
    ['a path the shell refuses', undefined, unreadable('not allowed: fs.read_text_file'), "That file can't be read: not allowed: fs.read_text_file."],
  ])('reports %s by name and keeps the open document, tabs and title', async (_case, text, read, body) => {
    if (text !== undefined) shell.files.set('/data/bad.vantrel', text);
    if (read) shell.answers['fs.read_text_file'] = read;
    const before = useDoc.getState().doc;
    const installs = bridgeInstallCount();
    shell.emit('menu://open-path', '/data/bad.vantrel');
    await settle(() => shownMessage() !== null);
    expect(shownMessage()).toMatchObject({ kind: 'alert', title: "Couldn't open “bad.vantrel”", body });
    expect(useDoc.getState().doc).toBe(before);
    expect(useUi.getState().tabs).toEqual([]);
    expect(bridge.currentFilePath()).toBeUndefined();
    expect(shell.titles()).toEqual([]);
    expect(bridgeInstallCount()).toBe(installs);
  });

  it('opens a second file of the open document as one undoable change, keeping the library copy as a version', async () => {
    const edited = doc('open-doc', 'open one', { nodes: { n1: { type: 'server', x: 10, y: 20, label: 'edited, not yet saved' } } });
    useDoc.getState().commitDoc(edited);
    shell.files.set('/data/copy.vantrel', stringifyDocument(doc('open-doc', 'saved copy')));
    shell.answers['dialog.open'] = () => '/data/copy.vantrel';
    shell.emit('menu://open');
    await settle(() => useDoc.getState().doc.name === 'saved copy');
    const versions = await listVersions('open-doc');
    expect(versions.map((v) => [v.name, v.doc])).toEqual([['before opening copy.vantrel', edited]]);
    useDoc.getState().undo();
    expect(useDoc.getState().doc).toEqual(edited);
    expect(bridge.currentFilePath()).toBe('/data/copy.vantrel');
  });

  it.each([
    ['differs', doc('lib-a', 'library edit', { purpose: 'changed in the library' }), 1],
    ['is the same', doc('lib-b', 'from file'), 0],
  ])('keeps a stored document of the file\'s id as a version only when its content %s', async (_case, stored, kept) => {
    await saveDoc(stored);
    shell.files.set('/data/lib.vantrel', stringifyDocument(doc(stored.id, 'from file')));
    await bridge.openFilePath('/data/lib.vantrel');
    expect(useDoc.getState().doc.name).toBe('from file');
    expect((await listVersions(stored.id)).map((v) => v.doc)).toEqual(kept ? [stored] : []);
    expect(useDoc.getState().past).toEqual([]);  // another document: a new history
  });

  it('changes nothing when the open dialog is cancelled', async () => {
    shell.answers['dialog.open'] = () => null;
    await bridge.openFileDialog();
    expect(shell.callsOf('fs.read_text_file')).toEqual([]);
    expect(useDoc.getState().doc.id).toBe('open-doc');
    expect(shownMessage()).toBeNull();
  });
});

describe('saving', () => {
  beforeEach(() => bridge.initDesktopBridge());

  it('writes the canonical text back to the file the document came from, without a dialog', async () => {
    const canonical = stringifyDocument(doc('file-doc', 'checkout'));
    shell.files.set('/data/checkout.vantrel', canonical);
    await bridge.openFilePath('/data/checkout.vantrel');
    shell.files.delete('/data/checkout.vantrel');
    await bridge.saveFile();
    expect(shell.callsOf('dialog.save')).toEqual([]);
    expect(shell.files.get('/data/checkout.vantrel')).toBe(canonical);
  });

  it('asks with the default name for a document without a file, then remembers the chosen path', async () => {
    useDoc.getState().newDoc();
    shell.answers['dialog.save'] = () => '/data/chosen.vantrel';
    shell.emit('menu://save');
    await settle(() => shell.files.has('/data/chosen.vantrel'));
    expect(shell.callsOf('dialog.save')).toEqual([
      { defaultPath: 'untitled-architecture.vantrel', filters: [{ name: 'vantrel', extensions: ['vantrel'] }] },
    ]);
    expect(shell.files.get('/data/chosen.vantrel')).toBe(stringifyDocument(useDoc.getState().doc));
    expect(bridge.currentFilePath()).toBe('/data/chosen.vantrel');
    await settle(() => shell.titles().length > 0);
    expect(shell.titles()).toEqual(['chosen.vantrel — vantrel']);

    await bridge.saveFile();
    expect(shell.callsOf('dialog.save')).toHaveLength(1);
  });

  it('Save As asks even when the document has a file, starting at that file, and a cancel changes nothing', async () => {
    shell.files.set('/data/a.vantrel', stringifyDocument(doc('file-doc', 'a')));
    await bridge.openFilePath('/data/a.vantrel');
    shell.answers['dialog.save'] = () => null;
    await bridge.saveFileAs();
    expect(shell.callsOf('dialog.save')).toEqual([{ defaultPath: '/data/a.vantrel', filters: [{ name: 'vantrel', extensions: ['vantrel'] }] }]);
    expect(shell.callsOf('fs.write_text_file')).toEqual([]);
    expect(bridge.currentFilePath()).toBe('/data/a.vantrel');
  });

  it.each([
    ['Permission denied', 'Permission denied'],
    ['too-large: it is 64.1 MB and files of at most 64 MB are saved', 'it is 64.1 MB and files of at most 64 MB are saved'],
  ])('reports a failed write (%s) and keeps the remembered path and the title', async (refusal, reason) => {
    shell.files.set('/data/a.vantrel', stringifyDocument(doc('file-doc', 'a')));
    await bridge.openFilePath('/data/a.vantrel');
    await settle(() => shell.titles().length === 1);
    shell.answers['dialog.save'] = () => '/readonly/b.vantrel';
    shell.answers['fs.write_text_file'] = () => {
      throw new Error(refusal);
    };
    await bridge.saveFileAs();
    expect(shownMessage()).toMatchObject({
      kind: 'alert',
      title: "Couldn't save file",
      body: `The document could not be written to b.vantrel: ${reason}.`,
    });
    expect(bridge.currentFilePath()).toBe('/data/a.vantrel');
    await new Promise((r) => setTimeout(r, 20));
    expect(shell.titles()).toEqual(['a.vantrel — vantrel']);
  });

  it('answers the page\'s own Save As as the native menu\'s, until it is disposed', async () => {
    shell.answers['dialog.save'] = () => '/data/asked.vantrel';
    await runMenuAction('menu://save-as');
    expect(shell.files.get('/data/asked.vantrel')).toBe(stringifyDocument(useDoc.getState().doc));
    expect(bridge.currentFilePath()).toBe('/data/asked.vantrel');

    bridge.dispose();
    await runMenuAction('menu://save-as');
    expect(shell.callsOf('dialog.save')).toHaveLength(1);
  });

  it('reports a save dialog the shell refuses', async () => {
    shell.answers['dialog.save'] = () => {
      throw new Error('not allowed');
    };
    await bridge.saveFile();
    expect(shownMessage()).toMatchObject({ title: "Couldn't save file", body: 'The save dialog could not be shown: not allowed.' });
  });

  it('a failing window title leaves the save done', async () => {
    shell.answers['window.set_title'] = () => {
      throw new Error('refused');
    };
    shell.answers['dialog.save'] = () => '/data/t.vantrel';
    await bridge.saveFileAs();
    expect(shell.files.has('/data/t.vantrel')).toBe(true);
    await new Promise((r) => setTimeout(r, 20));
    expect(shownMessage()).toBeNull();
  });
});

it('New stores the open document, then opens a new one in its own tab', async () => {
  await bridge.initDesktopBridge();
  const installs = bridgeInstallCount();
  shell.emit('menu://new');
  await settle(() => useDoc.getState().doc.id !== 'open-doc');
  const fresh = useDoc.getState().doc;
  expect(fresh.name).toBe('untitled architecture');
  expect(useUi.getState().tabs).toEqual([{ id: fresh.id, name: 'untitled architecture' }]);
  expect((await getDoc('open-doc'))?.name).toBe('open one');
  expect(bridgeInstallCount()).toBe(installs + 1);
  expect(shell.titles()).toEqual([]);
});

describe('the window title', () => {
  beforeEach(() => bridge.initDesktopBridge());

  it('follows the open document: its file, or "vantrel" for one without a file', async () => {
    shell.files.set('/data/a.vantrel', stringifyDocument(doc('doc-a', 'a')));
    shell.files.set('/data/b.vantrel', stringifyDocument(doc('doc-b', 'b')));
    await bridge.openFilePath('/data/a.vantrel');
    await bridge.openFilePath('/data/b.vantrel');
    useDoc.getState().replaceDoc(doc('doc-a', 'a'));  // a tab switch installs the library copy
    useDoc.getState().replaceDoc(doc('no-file', 'library only'));
    useDoc.getState().replaceDoc(doc('other', 'library only'));
    useDoc.getState().commitDoc({ ...useDoc.getState().doc, name: 'renamed' });
    await settle(() => shell.titles().length === 4);
    await new Promise((r) => setTimeout(r, 20));
    expect(shell.titles()).toEqual(['a.vantrel — vantrel', 'b.vantrel — vantrel', 'a.vantrel — vantrel', 'vantrel']);
  });
});

it('registers the pending autosave as work the shell awaits before quitting', async () => {
  await bridge.initDesktopBridge();
  expect(shell.quitWork).toHaveLength(1);
  await expect(shell.quitWork[0]()).resolves.toBeUndefined();
});

