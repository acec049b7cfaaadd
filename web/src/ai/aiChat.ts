import { inDesktopShell } from '../shared/desktopShell';
import type { AiRequest, ChatMessage } from './aiTypes';
import { getAiSettings } from './aiSettings';
import { chatBuiltIn, chatLocal, chatOwnKey } from './chatTransports';
import { loadShellKeys } from './shellKeys';

/** The one entry of every AI request: the reply text, or a rejection whose message the caller shows. */
export async function aiChat(req: AiRequest): Promise<string> {
  // Inside the shell the keys arrive from the credential store after start; a request must not go out without.
  if (inDesktopShell()) await loadShellKeys();
  const messages: ChatMessage[] = [
    ...(req.system !== undefined ? [{ role: 'system' as const, content: req.system }] : []),
    ...req.messages,
  ];
  const { provider } = getAiSettings();
  if (provider === 'ours') return chatBuiltIn(req.task, req.system, messages);
  if (provider === 'byok') return chatOwnKey(messages);
  return chatLocal(messages, req.maxTokens ?? 8000);
}
