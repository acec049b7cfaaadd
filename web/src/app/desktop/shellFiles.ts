/** Text files the user chose in a dialog or named on the command line; the shell refuses any other path. */
import { invoke } from './shellCommands';

export async function readTextFile(path: string): Promise<string> {
  const text = await invoke('fs.read_text_file', { path });
  if (typeof text !== 'string') throw new Error('the shell answered no text');
  return text;
}

export async function writeTextFile(path: string, contents: string): Promise<void> {
  await invoke('fs.write_text_file', { path, contents });
}
