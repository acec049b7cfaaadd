import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { pixelSpread } from '../../../web/e2e/support/pixelSpread';
import type { DesktopSession } from './session';
import type { WebDriverSession } from './webdriver';

const run = promisify(execFile);

/**
 * What the canvas holds in sight: node elements whose box meets the canvas, whether the far view's
 * picture meets it, and its size on screen.
 */
export interface CanvasInSight {
  counts: string | null;
  /** The open document's name, as the top bar shows it. */
  name: string | null;
  nodes: number;
  picture: boolean;
  /** The canvas's rectangle on the screen, in screen pixels. */
  screen: { x: number; y: number; w: number; h: number };
}

export function canvasInSight(shell: WebDriverSession): Promise<CanvasInSight | null> {
  return shell.execute<CanvasInSight | null>(`
    const svg = document.querySelector('svg.canvas');
    if (!svg) return null;
    const frame = svg.getBoundingClientRect();
    const meets = (el) => {
      const r = el.getBoundingClientRect();
      return r.right > frame.left && r.left < frame.right && r.bottom > frame.top && r.top < frame.bottom;
    };
    const nodes = [...document.querySelectorAll('.node')].filter(meets).length;
    const picture = [...document.querySelectorAll('.far-view canvas')].some(meets);
    // The menu bar lies between the window's top and the page.
    const top = window.screenY + window.outerHeight - window.innerHeight;
    return {
      counts: document.querySelector('.chip-counts')?.textContent ?? null,
      name: document.querySelector('.doc-name')?.value ?? null,
      nodes,
      picture,
      screen: { x: Math.round(window.screenX + frame.left), y: Math.round(top + frame.top), w: Math.round(frame.width), h: Math.round(frame.height) },
    };`);
}

/**
 * The spread of the pixels the screen shows in the middle of the canvas (`pixelSpread`): what the
 * user sees, whatever the page's elements say.
 */
export async function canvasPixelSpread(session: DesktopSession, at: CanvasInSight['screen']): Promise<number> {
  const dir = await mkdtemp(join(tmpdir(), 'vantrel-shot-'));
  try {
    const shot = join(dir, 'screen.png');
    await run('import', ['-window', 'root', shot], { env: session.env });
    return await pixelSpread(shot, at);
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
