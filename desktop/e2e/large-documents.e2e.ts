import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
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
// boxes reaching far past the nodes) open drawn by every way a document opens, fitted or not.
const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;
let window: string;

const SIZES = [7000, 10000];
/** Opening one of these designs keeps the page busy for a minute or more on a loaded machine. */
const OPEN_TIMEOUT = 300_000;
const fileOf = (n: number) => join(desktop.session.root, 'designs', `design-${n}.vantrel`);

beforeAll(async () => {
  await mkdir(join(desktop.session.root, 'designs'));
  for (const n of SIZES) await writeFile(fileOf(n), stringifyDocument(generateDocument(n)));
  shell = await launchShell(desktop.session, { args: [`designs/design-${SIZES[0]}.vantrel`], cwd: desktop.session.root });
  window = await findWindow(desktop.session, '.*vantrel');
}, 180_000);

afterAll(() => shell?.close());

/** Waits until the open document is the one of `n` nodes with nodes (or the far picture) in sight, and checks they show. */
async function drawn(n: number, what: string): Promise<CanvasInSight> {
  const seen = await waitFor(
    what,
    async () => {
      const v = await canvasInSight(shell!);
      return v && v.counts?.startsWith(`${n} nodes`) && (v.nodes > 0 || v.picture) ? v : undefined;
    },
    180_000,
  );
  // The nodes drawn, not only mounted: the canvas's middle is more than a plain background.
  expect(await canvasPixelSpread(desktop.session, seen.screen)).toBeGreaterThan(0.02);
  return seen;
}

const zoomShown = () => shell!.execute<string>("return document.querySelector('.zoom-pct').textContent");

it('draws a design named on the command line, fitted, and again after F', async () => {
  await drawn(SIZES[0], 'the command-line design, fitted');
  expect(await zoomShown()).toBe('20%');
  await pressKeys(desktop.session, window, 'Escape', 'f');
  await drawn(SIZES[0], 'the design after F');
}, OPEN_TIMEOUT);

it('draws a design opened with File ▸ Open…, fitted', async () => {
  await pressKeys(desktop.session, window, 'ctrl+o');
  await answerDialog(desktop.session, 'Open', fileOf(SIZES[1]));
  await drawn(SIZES[1], 'the opened design');
  expect(await zoomShown()).toBe('20%');
}, OPEN_TIMEOUT);

it('draws the design the library reopens at start, and after F', async () => {
  // Autosave records the opened design as the last one; quitting before then would reopen the first.
  await waitFor('the design recorded as last opened', async () =>
    (await shell!.execute<string | null>("return localStorage.getItem('pellorn-last-doc')")) === `bench-${SIZES[1]}` ? true : undefined, 60_000);
  await quitShell(desktop.session, shell!);
  shell = await launchShell(desktop.session, { cwd: desktop.session.root });
  window = await findWindow(desktop.session, 'vantrel');
  await drawn(SIZES[1], 'the reopened design');
  await pressKeys(desktop.session, window, 'f');
  await waitFor('the fit', async () => ((await zoomShown()) === '20%' ? true : undefined));
  await drawn(SIZES[1], 'the reopened design after F');
}, 2 * OPEN_TIMEOUT);
