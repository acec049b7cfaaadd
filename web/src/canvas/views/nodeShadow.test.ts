import { describe, expect, it } from 'vitest';
import { parseShadow } from './nodeShadow';

describe('parseShadow', () => {
  it.each([
    ['0 4px 14px rgba(0, 0, 0, 0.45)', { dx: 0, dy: 4, blur: 14, color: 'rgba(0, 0, 0, 0.45)' }],
    [' 0 3px 10px rgba(31, 35, 40, 0.12) ', { dx: 0, dy: 3, blur: 10, color: 'rgba(31, 35, 40, 0.12)' }],
    ['-2px 1.5px 0 #000', { dx: -2, dy: 1.5, blur: 0, color: '#000' }],
  ])('%j', (value, spec) => {
    expect(parseShadow(value)).toEqual(spec);
  });

  it.each(['', 'none', '0 4px rgba(0,0,0,1)', 'inset 0 4px 14px black', '0 4px 14px 2px black'])('draws no picture for %j', (value) => {
    expect(parseShadow(value)).toBeNull();
  });
});
