// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '@testing-library/react';
import { CanvasDefs } from '../CanvasDefs';
import { gridArea } from './gridArea';
import { GridLayer } from './GridLayer';

afterEach(cleanup);

describe('grid', () => {
  it('is the major grid under the dot grid, each a pattern of its own filling the area given, the square around the origin without a window', () => {
    const { container } = render(
      <svg>
        <CanvasDefs />
        <g>
          <GridLayer {...gridArea(null)} />
        </g>
      </svg>,
    );
    const fills = [...container.querySelectorAll('g > rect.grid-fill')].map((r) => [r.getAttribute('fill'), r.getAttribute('x'), r.getAttribute('y'), r.getAttribute('width'), r.getAttribute('height')]);
    expect(fills).toEqual([
      ['url(#majorGrid)', '-16000', '-16000', '32000', '32000'],
      ['url(#dots)', '-16000', '-16000', '32000', '32000'],
    ]);
    const pattern = (id: string) => container.querySelector(`pattern#${id}`)!;
    expect(['width', 'height', 'patternUnits'].map((a) => pattern('dots').getAttribute(a))).toEqual(['24', '24', 'userSpaceOnUse']);
    expect(pattern('dots').innerHTML).toBe('<circle class="grid-dot" cx="1" cy="1" r="1"></circle>');
    expect(['width', 'height', 'patternUnits'].map((a) => pattern('majorGrid').getAttribute(a))).toEqual(['120', '120', 'userSpaceOnUse']);
    expect(pattern('majorGrid').innerHTML).toBe('<path class="grid-major" d="M120 0H0V120"></path>');
  });
});
