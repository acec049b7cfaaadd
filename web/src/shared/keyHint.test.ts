import { describe, expect, it } from 'vitest';
import { isMacPlatform, modKeyHint } from './keyHint';

describe('key hints', () => {
  it.each([
    [{ platform: 'MacIntel', userAgent: '' }, true],
    [{ platform: '', userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)' }, true],
    [{ platform: 'Linux x86_64', userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15' }, false],
    [{ platform: 'Win32', userAgent: '' }, false],
    [{ platform: '', userAgent: '' }, false],
  ])('%j is a Mac: %s', (nav, mac) => {
    expect(isMacPlatform(nav)).toBe(mac);
  });

  it.each([
    ['V', false, false, 'Ctrl+V'],
    ['Z', true, false, 'Ctrl+Shift+Z'],
    ['V', false, true, '⌘V'],
    ['Z', true, true, '⇧⌘Z'],
  ])('%s (shift %s, Mac %s) reads %s', (key, shift, mac, hint) => {
    expect(modKeyHint(key, { shift, mac })).toBe(hint);
  });
});
