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

export function windowTitleFor(path: string): string {
  return `${fileNameOfPath(path)} — vantrel`;
}
