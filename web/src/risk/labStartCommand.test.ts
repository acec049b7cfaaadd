import { describe, expect, it } from 'vitest';
import { labStartCommand } from './labStartCommand';

describe('labStartCommand', () => {
  it.each([
    ['vantrel://app/index.html', 'build/shell/lab-agent/vostrik -serve'],
    ['http://127.0.0.1:43123/c/room', 'build/shell/lab-agent/vostrik -serve -allow-origin http://127.0.0.1:43123'],
    ['https://editor.vantrel.app/?template=x', 'build/shell/lab-agent/vostrik -serve -allow-origin https://editor.vantrel.app'],
  ])('on %s builds the agent with the build script and starts it for the page', (url, serve) => {
    expect(labStartCommand(url).split('\n')).toEqual(['cd vantrel', 'bash scripts/build.sh', serve]);
  });
});
