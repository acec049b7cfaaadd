/** Text files the user chose in a dialog or named on the command line; the shell refuses any other path. */
import { invoke } from './shellCommands';

/** Why the shell could not read a file; its errors start with the kind ("not-found: …"). */
export type ReadFailureKind = 'not-found' | 'too-large' | 'unreadable';

export class FileReadError extends Error {
  constructor(readonly kind: ReadFailureKind, readonly detail: string) {
    super(detail);
  }
}

const KINDS = /^(not-found|too-large|unreadable): ([\s\S]*)$/;

/** Rejects with a `FileReadError`; a refusal without a kind (a path the grants refuse) counts as unreadable. */
export async function readTextFile(path: string): Promise<string> {
  let text: unknown;
  try {
    text = await invoke('fs.read_text_file', { path });
  } catch (e) {
    const message = e instanceof Error ? e.message : String(e);
    const kind = KINDS.exec(message);
    throw kind ? new FileReadError(kind[1] as ReadFailureKind, kind[2]) : new FileReadError('unreadable', message);
  }
  if (typeof text !== 'string') throw new FileReadError('unreadable', 'the shell answered no text');
  return text;
}

/** Rejects with the shell's reason, without its kind ("too-large: it is …" says "it is …"). */
export async function writeTextFile(path: string, contents: string): Promise<void> {
  try {
    await invoke('fs.write_text_file', { path, contents });
  } catch (e) {
    const message = e instanceof Error ? e.message : String(e);
    throw new Error(KINDS.exec(message)?.[2] ?? message);
  }
}
