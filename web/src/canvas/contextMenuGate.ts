/**
 * Decides when a context menu opens. On Linux the browser fires "contextmenu" at the right press,
 * before anyone knows whether the press becomes a pan; a menu asked for during a right press is
 * held and opened at the release, unless the pointer panned. Elsewhere the event follows the release
 * and opens at once (a pan that moved has already set the swallow flag by then).
 */
import type { ContextMenuTarget } from '../store/useUi';
import { openContextMenu } from '../store/useUi';

interface Held {
  clientX: number;
  clientY: number;
  target: ContextMenuTarget;
}

let rightPressActive = false;
let held: Held | null = null;

export function beginRightPress(): void {
  rightPressActive = true;
  held = null;
}

/**
 * Ends a right press: opens the held menu when the press did not pan. Answers whether the browser
 * already asked for a menu during the press (then no later one needs swallowing).
 */
export function endRightPress(panned: boolean): boolean {
  rightPressActive = false;
  const h = held;
  held = null;
  if (h && !panned) openContextMenu({ clientX: h.clientX, clientY: h.clientY, preventDefault() {}, stopPropagation() {} }, h.target);
  return h !== null;
}

export function requestContextMenu(e: React.MouseEvent | MouseEvent, target: ContextMenuTarget): void {
  if (!rightPressActive) {
    openContextMenu(e, target);
    return;
  }
  e.preventDefault();
  e.stopPropagation();
  held = { clientX: e.clientX, clientY: e.clientY, target };
}
