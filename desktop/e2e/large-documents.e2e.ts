import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { stringifyDocument } from '@vantrel/document';
import { generateDocument } from '../../bench/document/generateDocument';
import { canvasInSight, canvasPixelSpread, type CanvasInSight } from './support/canvasShown';
import { useDesktopSession } from './support/desktopSession';
import { answerDialog } from './support/dialogs';
import { findWindow, pressKeys } from './support/keys';
import { waitFor } from './support/processes';
import { launchShell, quitShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// Large designs (generated as the document benchmark does: nodes on a grid, random edges, a row of
// boxes reaching far past the nodes) open drawn by every way a document opens, fitted or not: two of
// 100,000 nodes, one named on the command line and one opened over it with File ▸ Open…, which the
// library reopens at the next start.
const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;
let window: string;

const N = 100000;
const DESIGNS = {
  named: generateDocument(N),
  opened: { ...generateDocument(N, 2), id: `bench-${N}-b`, name: `generated ${N} b` },
};
type Design = (typeof DESIGNS)[keyof typeof DESIGNS];
/** Opening one of these designs keeps the page busy for a minute or more on a loaded machine. */
const OPEN_TIMEOUT = 600_000;
const fileOf = (d: Design) => join(desktop.session.root, 'designs', `${d.id}.vantrel`);

beforeAll(async () => {
  await mkdir(join(desktop.session.root, 'designs'));
  for (const d of Object.values(DESIGNS)) await writeFile(fileOf(d), stringifyDocument(d));
  shell = await launchShell(desktop.session, { args: [`designs/${DESIGNS.named.id}.vantrel`], cwd: desktop.session.root });
  window = await findWindow(desktop.session, '.*vantrel');
}, 180_000);

afterAll(() => shell?.close());

/**
 * Waits until the open document is the design, with nodes (or the far picture) in sight, and until
 * the screen shows them: the canvas's middle more than a plain background, not only mounted.
 */
async function drawn(design: Design, what: string): Promise<CanvasInSight> {
  return waitFor(
    what,
    async () => {
      const v = await canvasInSight(shell!);
      if (!(v && v.name === design.name && v.counts?.startsWith(`${N} nodes`) && (v.nodes > 0 || v.picture))) return undefined;
      return (await canvasPixelSpread(desktop.session, v.screen)) > 0.02 ? v : undefined;
    },
    OPEN_TIMEOUT,
  );
}

const zoomShown = () => shell!.execute<string>("return document.querySelector('.zoom-pct').textContent");

const fitted = () => waitFor('the fit', async () => ((await zoomShown()) === '20%' ? true : undefined), OPEN_TIMEOUT);

it('draws a design named on the command line, fitted, and again after F', async () => {
  await fitted();
  await drawn(DESIGNS.named, 'the command-line design, fitted');
  await pressKeys(desktop.session, window, 'Escape', 'f');
  await drawn(DESIGNS.named, 'the design after F');
}, 2 * OPEN_TIMEOUT);

it('draws a design opened with File ▸ Open… over it, fitted', async () => {
  await pressKeys(desktop.session, window, 'ctrl+o');
  await answerDialog(desktop.session, 'Open', fileOf(DESIGNS.opened));
  await drawn(DESIGNS.opened, 'the opened design');
  await fitted();
}, OPEN_TIMEOUT);

it('draws the design the library reopens at start, and after F', async () => {
  // Autosave records the opened design as the last one; quitting before then would reopen the first.
  await waitFor('the design recorded as last opened', async () =>
    (await shell!.execute<string | null>("return localStorage.getItem('pellorn-last-doc')")) === DESIGNS.opened.id ? true : undefined, 180_000);
  await quitShell(desktop.session, shell!);
  shell = await launchShell(desktop.session, { cwd: desktop.session.root });
  window = await findWindow(desktop.session, 'vantrel');
  await drawn(DESIGNS.opened, 'the reopened design');
  await pressKeys(desktop.session, window, 'f');
  await fitted();
  await drawn(DESIGNS.opened, 'the reopened design after F');
}, 2 * OPEN_TIMEOUT);
