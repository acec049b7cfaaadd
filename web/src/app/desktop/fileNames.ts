// File names the bridge offers and shows.
import { exportFileBase } from '../../canvas/export';

export const DOC_EXTENSION = 'vantrel';

/** The save dialog's default: the document name as exports name their files, with the document extension. */
export function defaultSaveName(docName: string): string {
  return `${exportFileBase(docName)}.${DOC_EXTENSION}`;
}

/** A control character as its visible picture (U+2400 onwards), as single-line fields draw it. */
const controlPicture = (c: string) => String.fromCharCode(c === '\x7f' ? 0x2421 : 0x2400 + c.charCodeAt(0));

/**
 * The last segment of a path, with "/" or "\" as separators, as it is shown: a file name may hold a
 * newline or another control character, which would break a title or a message line.
 */
export function fileNameOfPath(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1).replace(/[\x00-\x1f\x7f]/g, controlPicture);
}

export const APP_TITLE = 'vantrel';

/** The file's name and the product's, or the product's alone for a document without a file. */
export function windowTitleFor(path: string | undefined): string {
  return path === undefined ? APP_TITLE : `${fileNameOfPath(path)} — ${APP_TITLE}`;
}
