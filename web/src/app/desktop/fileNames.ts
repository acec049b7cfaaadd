/** File names the bridge offers and shows. */

export const DOC_EXTENSION = 'vantrel';

/** The save dialog's default: the document name with each run of white space as one "-". */
export function defaultSaveName(docName: string): string {
  const base = docName.replace(/\s+/g, '-');
  return `${base === '' ? 'diagram' : base}.${DOC_EXTENSION}`;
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
