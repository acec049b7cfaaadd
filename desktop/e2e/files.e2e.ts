import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { answerDialog } from './support/dialogs';
import { waitForFile } from './support/files';
import { findWindow } from './support/keys';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// The page reaches files only through the native dialogs: a path becomes readable and
// writable once the user has chosen it.
const desktop = useDesktopSession();
let shell: WebDriverSession;

beforeAll(async () => {
  shell = await launchShell(desktop.session);
});

afterAll(() => shell?.close());

/** Starts a call that opens a dialog, answers the dialog with a typed path and Return. */
async function answer(title: 'Open' | 'Save', call: Promise<unknown>, path: string) {
  await answerDialog(desktop.session, title, path);
  return call;
}

it('reads a file chosen in the open dialog and nothing else', async () => {
  const chosen = join(desktop.session.root, 'chosen.vantrel');
  const other = join(desktop.session.root, 'other.vantrel');
  await writeFile(chosen, '{"name":"chosen"}\n');
  await writeFile(other, '{"name":"other"}\n');

  expect((await shell.invoke('fs.read_text_file', { path: chosen })).ok).toBe(false);
  const opened = await answer('Open', shell.invoke('dialog.open', {
    filters: [{ name: 'vantrel', extensions: ['vantrel', 'json'] }],
  }), chosen);
  expect(opened).toEqual({ ok: true, value: chosen });
  expect(await shell.invoke('fs.read_text_file', { path: chosen })).toEqual({ ok: true, value: '{"name":"chosen"}\n' });
  const refused = await shell.invoke('fs.read_text_file', { path: other });
  expect(refused.ok).toBe(false);
  expect(refused.error).toContain('not allowed');
});

it('writes to the path chosen in the save dialog and sets the window title', async () => {
  const target = join(desktop.session.root, 'saved.vantrel');
  const picked = await answer('Save', shell.invoke('dialog.save', {
    defaultPath: 'untitled-architecture.vantrel',
    filters: [{ name: 'vantrel', extensions: ['vantrel'] }],
  }), target);
  expect(picked).toEqual({ ok: true, value: target });
  expect(await shell.invoke('fs.write_text_file', { path: target, contents: '{"name":"saved"}\n' })).toEqual({ ok: true, value: null });
  expect(await readFile(target, 'utf8')).toBe('{"name":"saved"}\n');

  const main = await findWindow(desktop.session);
  expect(await shell.invoke('window.set_title', { title: 'saved.vantrel — vantrel' })).toEqual({ ok: true, value: null });
  const name = execFileSync('xprop', ['-id', main, '_NET_WM_NAME'], { env: desktop.session.env, encoding: 'utf8' });
  expect(name).toContain('"saved.vantrel \\342\\200\\224 vantrel"');  // xprop prints the em dash as octal bytes
  expect((await shell.invoke('window.set_size', { width: 10, height: 10 })).ok).toBe(false);
});

/** Mounts a tmpfs of `size` at `path`; false where this user may not mount. */
function mountSmallDisk(path: string, size: string): boolean {
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${size}`, 'tmpfs', path], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

it('keeps the old file whole when a write runs out of disk part-way', async (context) => {
  const disk = join(desktop.session.root, 'small-disk');
  await mkdir(disk);
  if (!mountSmallDisk(disk, '64k')) context.skip();  // needs root, as the test machine runs
  try {
    const target = join(disk, 'plan.vantrel');
    const old = '{"name":"the old plan"}\n';
    const picked = await answer('Save', shell.invoke('dialog.save', { defaultPath: 'plan.vantrel' }), target);
    expect(picked).toEqual({ ok: true, value: target });
    await writeFile(target, old);  // after the dialog, which would ask about replacing it

    const failed = await shell.invoke('fs.write_text_file', { path: target, contents: 'x'.repeat(256 * 1024) });
    expect(failed.ok).toBe(false);
    expect(failed.error).toContain('plan.vantrel');
    expect(await readFile(target, 'utf8')).toBe(old);
    expect(await readdir(disk)).toEqual(['plan.vantrel']);  // no temporary file left behind

    expect(await shell.invoke('fs.write_text_file', { path: target, contents: '{"name":"new"}\n' })).toEqual({ ok: true, value: null });
    expect(await readFile(target, 'utf8')).toBe('{"name":"new"}\n');
  } finally {
    execFileSync('umount', [disk]);
  }
});

it.each([
  ['a blob: URL', 'diagram.svg', "URL.createObjectURL(new Blob([a[1]], { type: 'image/svg+xml' }))"],
  ['a data: URL', 'diagram.png', "'data:image/png;base64,' + btoa(a[1])"],
])('saves a download of %s where the user picks it', async (_kind, name, href) => {
  const target = join(desktop.session.root, name);
  const content = `<svg xmlns="http://www.w3.org/2000/svg"/>${name}`;
  await shell.execute(`
    const link = document.createElement('a');
    link.href = ${href};
    link.download = a[0];
    document.body.append(link);
    link.click();
    link.remove();`, name, content);
  await answerDialog(desktop.session, 'Save', target);
  const saved = (await waitForFile(target)).toString('utf8');
  expect(saved).toBe(content);
  expect(await shell.url()).toBe('vantrel://app/index.html');
});

it.each([
  ['a frame with a data: address', "const f = document.createElement('iframe'); f.src = 'data:image/png;base64,iVBORw0KGgo='; document.body.append(f);"],
  ['a frame with an HTML data: address', "const f = document.createElement('iframe'); f.src = 'data:text/html,<p>hi</p>'; document.body.append(f);"],
  ['a frame with a blob: address', "const f = document.createElement('iframe'); f.src = URL.createObjectURL(new Blob(['x'])); document.body.append(f);"],
  ['a link to a data: address without a download name', "const l = document.createElement('a'); l.href = 'data:text/plain,hi'; document.body.append(l); l.click(); l.remove();"],
  ['the page going to a data: address', "location.assign('data:application/octet-stream,hi');"],
])('shows no save dialog for %s', async (_kind, script) => {
  await shell.execute(script);
  await expect(findWindow(desktop.session, 'Save', 2000)).rejects.toThrow();
  expect(await shell.url()).toBe('vantrel://app/index.html');
  await shell.execute("document.querySelectorAll('iframe').forEach((f) => f.remove());");
});

it('lets the page read the document named on the command line, and only that one', async () => {
  const named = join(desktop.session.root, 'from-command-line.vantrel');
  const neighbour = join(desktop.session.root, 'neighbour.vantrel');
  await writeFile(named, '{"name":"named"}\n');
  await writeFile(neighbour, '{"name":"neighbour"}\n');
  const second = await launchShell(desktop.session, { args: ['notes.txt', named, neighbour] });
  try {
    expect(await second.invoke('fs.read_text_file', { path: named })).toEqual({ ok: true, value: '{"name":"named"}\n' });
    expect((await second.invoke('fs.read_text_file', { path: neighbour })).ok).toBe(false);
  } finally {
    await second.close();
  }
});
