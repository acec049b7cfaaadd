/** The shell's window "main", as far as the page may change it. */
import { invoke } from './shellCommands';

export async function setTitle(title: string): Promise<void> {
  await invoke('window.set_title', { title });
}
