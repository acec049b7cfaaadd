import { waitFor } from './processes';
import type { WebDriverSession } from './webdriver';

/** What the editor page shows, read from its DOM. */
export interface EditorView {
  tabs: Array<{ name: string; active: boolean }>;
  labels: string[];
  /** The in-page message dialog, when one is shown. */
  message: { title: string; body: string } | null;
}

export function editorView(shell: WebDriverSession): Promise<EditorView | null> {
  return shell.execute<EditorView | null>(`
    if (!document.querySelector('svg.canvas')) return null;
    const modal = document.querySelector('.modal');
    return {
      tabs: [...document.querySelectorAll('.tab')].map((t) => ({
        name: t.querySelector('.tab-name').textContent,
        active: t.classList.contains('tab-active'),
      })),
      labels: [...document.querySelectorAll('.node-label')].map((l) => l.textContent),
      message: modal && {
        title: modal.querySelector('.modal-head')?.textContent ?? '',
        body: modal.querySelector('.modal-body')?.textContent ?? '',
      },
    };`);
}

/** Dismisses the in-page message dialog. */
export function dismissMessage(shell: WebDriverSession): Promise<unknown> {
  return shell.execute("document.querySelector('.modal-actions .btn')?.click();");
}

/** Waits until the editor shows a view that passes `test`, and answers that view. */
export function waitForEditor(shell: WebDriverSession, what: string, test: (v: EditorView) => boolean): Promise<EditorView> {
  return waitFor(what, async () => {
    const v = await editorView(shell);
    return v && test(v) ? v : undefined;
  });
}
