// File names the bridge offers and shows.
import { exportFileBase } from '../../canvas/export';

export const DOC_EXTENSION = 'vantrel';

/** The save dialog's default: the document name as exports name their files, with the document extension. */
export function defaultSaveName(docName: string): string {
  return `${exportFileBase(docName)}.${DOC_EXTENSION}`;
}

/** The last segment of a path, with "/" or "\" as separators. */
export function fileNameOfPath(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

export const APP_TITLE = 'vantrel';

/** The file's name and the product's, or the product's alone for a document without a file. */
export function windowTitleFor(path: string | undefined): string {
  return path === undefined ? APP_TITLE : `${fileNameOfPath(path)} — ${APP_TITLE}`;
}
