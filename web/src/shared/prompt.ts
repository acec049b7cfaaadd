import { create } from 'zustand';

export interface PromptRequest {
  kind: 'prompt' | 'confirm' | 'alert';
  title: string;
  /** A paragraph under the heading (confirm and alert). */
  body?: string;
  placeholder?: string;
  initial?: string;
  /** The confirmation destroys something: the button reads "Delete". */
  danger?: boolean;
}

export type PromptResult = string | boolean | null;

export interface PromptState {
  req: PromptRequest | null;
  value: string;
  resolver: ((result: PromptResult) => void) | null;
  setValue(text: string): void;
  open(req: PromptRequest): Promise<PromptResult>;
  finish(result: PromptResult): void;
}

/** The one pending in-app dialog request. */
export const usePrompt = create<PromptState>()((set, get) => ({
  req: null,
  value: '',
  resolver: null,
  setValue: (value) => set({ value }),
  open: (req) => {
    // A newer request settles the one still shown, so no caller waits forever.
    get().resolver?.(null);
    return new Promise<PromptResult>((resolve) => {
      set({ req, value: req.kind === 'prompt' ? (req.initial ?? '') : '', resolver: resolve });
    });
  },
  finish: (result) => {
    const { resolver } = get();
    set({ req: null, value: '', resolver: null });
    resolver?.(result);
  },
}));

/** Asks for a line of text: the trimmed answer, or null when cancelled or blank. */
export async function askText(
  title: string,
  options: { initial?: string; placeholder?: string } = {},
): Promise<string | null> {
  const req: PromptRequest = { kind: 'prompt', title };
  if (options.initial !== undefined) req.initial = options.initial;
  if (options.placeholder !== undefined) req.placeholder = options.placeholder;
  const result = await usePrompt.getState().open(req);
  if (typeof result !== 'string') return null;
  const text = result.trim();
  return text === '' ? null : text;
}

/** Asks for a confirmation: true only when the user confirmed. */
export async function askConfirm(title: string, body?: string, danger = true): Promise<boolean> {
  const req: PromptRequest = { kind: 'confirm', title, danger };
  if (body !== undefined) req.body = body;
  return (await usePrompt.getState().open(req)) === true;
}

/** Shows a message; resolves when it is dismissed (or replaced by another request). */
export async function tell(title: string, body?: string): Promise<void> {
  const req: PromptRequest = { kind: 'alert', title };
  if (body !== undefined) req.body = body;
  await usePrompt.getState().open(req);
}

/** What cancelling (the veil, Escape) answers for the request shown. */
export function cancelResult(req: PromptRequest): PromptResult {
  return req.kind === 'confirm' ? false : null;
}
