import { describe, expect, test } from 'vitest';
import { useDistSuite } from './support/suite';

const suite = useDistSuite();

// The pictographs among the interface's own texts: the advisor's reply and save buttons, the blog
// studio's link button and the home page's admin button.
const PICTOGRAPHS = ['💬', '💾', '🔗', '📊'];
// Two code points no font draws: whatever stands in for a missing glyph draws them alike.
const MISSING = ['\u{10FFFD}', '\u{10FFFC}'];

describe('glyphs', () => {
  test('every pictograph of the interface is drawn, not left to the missing-glyph box', async () => {
    const page = await suite.chrome.context.newPage();
    await page.goto(suite.server.url.replace('127.0.0.1', 'editor.localhost') + '/');
    await page.waitForSelector('svg.canvas');
    // Each text drawn alone in the interface's own font; the pixels compared with a missing glyph's.
    const drawn = await page.evaluate(
      ({ texts, missing }) => {
        const font = `24px ${getComputedStyle(document.body).fontFamily}`;
        const pixels = (text: string) => {
          const c = new OffscreenCanvas(40, 40).getContext('2d')!;
          c.font = font;
          c.fillStyle = '#000';
          c.fillText(text, 4, 30);
          return Array.from(c.getImageData(0, 0, 40, 40).data).join(',');
        };
        const box = pixels(missing[0]);
        return { sane: box === pixels(missing[1]), drawn: texts.filter((t) => pixels(t) !== box) };
      },
      { texts: PICTOGRAPHS, missing: MISSING },
    );
    expect(drawn.sane).toBe(true);
    expect(drawn.drawn).toEqual(PICTOGRAPHS);
    await page.close();
  });
});
