/** Native open and save dialogs. Each answers the chosen path, or null when the user cancels. */
import { invoke } from './shellCommands';

export interface FileFilter {
  name: string;
  extensions: string[];
}

const pathOrNull = (answer: unknown): string | null => (typeof answer === 'string' ? answer : null);

export async function openDialog(options: { filters: FileFilter[] }): Promise<string | null> {
  return pathOrNull(await invoke('dialog.open', { filters: options.filters }));
}

export async function saveDialog(options: { defaultPath: string; filters: FileFilter[] }): Promise<string | null> {
  return pathOrNull(await invoke('dialog.save', { defaultPath: options.defaultPath, filters: options.filters }));
}
