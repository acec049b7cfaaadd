/**
 * The desktop menu's actions, named after the menu event that asks for each ("menu://save-as"). The native
 * menu reaches the desktop bridge through the shell's events; the page's own controls ask here, so no view
 * imports the bridge. The bridge answers once it has started inside the shell; until then an asked action
 * does nothing.
 */
export type MenuAction = 'menu://save-as';

type Answer = (action: MenuAction) => Promise<void>;

let answer: Answer | null = null;

/** Installs the answer to every asked action; returns a function that removes it again. */
export function answerMenuActions(fn: Answer): () => void {
  answer = fn;
  return () => {
    if (answer === fn) answer = null;
  };
}

/** Runs a menu action as the native menu's item would. */
export function runMenuAction(action: MenuAction): Promise<void> {
  return answer ? answer(action) : Promise.resolve();
}
