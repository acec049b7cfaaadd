import { readFile } from 'node:fs/promises';
import { waitFor } from './processes';

/** Waits until the program has written something to `path`, and answers its bytes. */
export function waitForFile(path: string): Promise<Buffer> {
  return waitFor(path, async () => {
    try {
      const bytes = await readFile(path);
      return bytes.length > 0 ? bytes : undefined;
    } catch {
      return undefined;  // not created yet
    }
  });
}
