/** What the open message says: the file by name in the title, what went wrong in the text. */
import { madeByNewerVersion } from '@vantrel/document';
import { fileNameOfPath } from './fileNames';
import { FileReadError } from './shellFiles';

export const INVALID_DOCUMENT_TEXT = "That file isn't a valid vantrel document.";

export function openFailedTitle(path: string): string {
  return `Couldn't open “${fileNameOfPath(path)}”`;
}

/** `text` is the file's text when it was read; then only its content can be at fault. */
export function openFailureText(error: unknown, text?: string): string {
  if (text !== undefined) return madeByNewerVersion(text) ? 'That file was made by a newer version of vantrel.' : INVALID_DOCUMENT_TEXT;
  if (!(error instanceof FileReadError)) return INVALID_DOCUMENT_TEXT;
  switch (error.kind) {
    case 'not-found':
      return "That file doesn't exist.";
    case 'too-large':
      return `That file is too large to open: ${error.detail}.`;
    case 'unreadable':
      return `That file can't be read: ${error.detail}.`;
  }
}
