import { afterAll, beforeAll } from 'vitest';
import { startChat, type RunningChat } from '../../../stand-ins/chat/server';
import type { WebDriverSession } from './webdriver';

/** The scripted chat server a test file's shell talks to, and the shell the file launches. */
export interface ChatFixture {
  chat: RunningChat;
  shell?: WebDriverSession;
}

/**
 * Starts the scripted chat server before the file's tests; after them closes the shell left in `shell`,
 * then the server. Call it after `useDesktopSession`, so the shell closes before the session stops.
 */
export function useChatFixture(): ChatFixture {
  const fixture = {} as ChatFixture;
  beforeAll(async () => {
    fixture.chat = await startChat();
  });
  afterAll(async () => {
    await fixture.shell?.close();
    await fixture.chat?.close();
  });
  return fixture;
}
