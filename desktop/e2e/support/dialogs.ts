import type { DesktopSession } from './session';
import { findWindow, isShown, pressKeys, typeText } from './keys';
import { sleep } from './processes';

/** Answers the shell's GTK file chooser titled `title` with a typed path and Return. */
export async function answerDialog(session: DesktopSession, title: 'Open' | 'Save', path: string): Promise<void> {
  const dialog = await findWindow(session, title);
  await sleep(500);  // the chooser maps before its entries take keys
  // Open: the location entry; Save: the name entry, which takes a whole path as well.
  await pressKeys(session, dialog, title === 'Open' ? 'ctrl+l' : 'ctrl+a');
  await sleep(200);
  await typeText(session, path);
  await sleep(200);
  await pressKeys(session, dialog, 'Return');
  // The open chooser's location entry sometimes drops the first Return while it is still reading the
  // typed folder; the path stays typed, so a second one opens it. (Save's Return may bring up the
  // chooser's own overwrite question, which a second Return would answer: it gets none.)
  if (title === 'Open' && !(await closedWithin(session, dialog, 1500))) await pressKeys(session, dialog, 'Return');
}

async function closedWithin(session: DesktopSession, dialog: string, ms: number): Promise<boolean> {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (!(await isShown(session, dialog))) return true;
    await sleep(100);
  }
  return false;
}

/** Accepts the save dialog as offered: the default name in the folder it starts in. */
export async function acceptSaveDialog(session: DesktopSession): Promise<void> {
  const dialog = await findWindow(session, 'Save');
  await sleep(500);
  await pressKeys(session, dialog, 'Return');
}
