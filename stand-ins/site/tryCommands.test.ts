import { describe, expect, test } from 'vitest';
import { tryCommands } from './tryCommands';

describe('tryCommands', () => {
  test('names the site\'s own origin to the chat stand-in and the lab agent, with the flags they take', () => {
    const text = tryCommands('http://127.0.0.1:43123');
    expect(text.split('\n').filter((l) => l.startsWith('    '))).toEqual([
      '    npx tsx stand-ins/chat/server.ts --origin http://127.0.0.1:43123',
      '    build/shell/lab-agent/vostrik -serve -allow-origin http://127.0.0.1:43123',
    ]);
    expect(text).toContain('Open http://127.0.0.1:43123 in the browser.');
  });
});
