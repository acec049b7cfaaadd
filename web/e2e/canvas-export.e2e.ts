import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import { useHarnessPage } from './support/harnessPage';
import { makeDoc, node } from './support/canvasPage';

const harness = useHarnessPage(join(__dirname, 'canvas-export.harness.tsx'), 'vantrel-export-');

const spanning = (name: string) =>
  makeDoc('x-' + name.length, { name, nodes: { a: node('Alpha', 0, 0), b: node('Beta', 250, 100) },
    // A bend far outside the nodes is cut off by the crop, not counted in it.
    edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left', points: [{ x: 900, y: 900 }] } },
  });

async function load(doc: object) {
  await harness.page.evaluate((d) => (window as any).harness.load(d), doc);
  await harness.page.waitForSelector('g.node');
}

async function exported(run: string): Promise<{ name: string; body: Buffer }> {
  const [dl] = await Promise.all([harness.page.waitForEvent('download'), harness.page.evaluate(run)]);
  return { name: dl.suggestedFilename(), body: await readFile((await dl.path())!) };
}

describe('image export', () => {
  test.each([
    ['Order  flow', 'Order-flow.svg'],
    ['', 'diagram.svg'],
    ['   ', '-.svg'],
  ])('a document named %j exports as %s', async (name, file) => {
    await load(spanning(name));
    expect((await exported('window.harness.exportSvg()')).name).toBe(file);
  });

  test('crops to the content with the margin, without grid, classes or selection', async () => {
    await load(spanning('Order flow'));
    await harness.page.evaluate(() => (window as any).harness.select('a'));
    await harness.page.waitForSelector('g.node-selected');
    const svg = (await exported('window.harness.exportSvg()')).body.toString('utf8');
    expect(svg).toMatch(/^<svg[^>]* viewBox="-48 -48 496 296"/);
    expect(svg).toMatch(/^<svg[^>]* width="496" height="296"/);
    expect(svg).not.toContain('class=');
    expect(svg).not.toContain('url(#dots)');
    expect(svg).not.toContain('url(#majorGrid)');
    expect(svg).not.toContain('url(#grid)');
    expect(svg).not.toContain('<image');
    expect(svg).not.toContain('r="5.5"');
    expect(svg).toContain('marker-end="url(#arrow)"');
    expect(svg).toContain('Alpha');
    expect(await harness.page.locator('g.node-selected').count()).toBe(0);
  });

  test('holds every item, also those far outside the view the canvas draws', async () => {
    const far = makeDoc('x-far', {
      name: 'far',
      nodes: { a: node('Alpha', 0, 0), z: node('Zulu', 20000, 15000) },
      edges: { e: { from: 'a', to: 'z', fromSide: 'right', toSide: 'left' } },
    });
    await load(far);
    expect(await harness.page.locator('g.node').count()).toBe(1);
    const svg = (await exported('window.harness.exportSvg()')).body.toString('utf8');
    expect(svg).toContain('Alpha');
    expect(svg).toContain('Zulu');
    expect(svg).toContain('marker-end="url(#arrow)"');
    expect(await harness.page.locator('g.node').count()).toBe(1);
  });

  test('labels too small to read are left off the canvas, and the export still writes them', async () => {
    const doc = spanning('Far');
    (doc as any).edges.e.label = 'calls';
    await load(doc);
    const shown = () => harness.page.evaluate(() => [...document.querySelectorAll('g.node text, .edge-label-group')].filter((t) => t.getClientRects().length > 0).length);
    await harness.page.evaluate(() => (window as any).harness.zoom(1));
    await harness.page.waitForTimeout(200);
    expect(await shown()).toBeGreaterThan(2);
    await harness.page.evaluate(() => (window as any).harness.zoom(0.3));
    await harness.page.waitForTimeout(200);
    expect(await shown()).toBe(0);
    const svg = (await exported('window.harness.exportSvg()')).body.toString('utf8');
    expect(svg).toContain('Alpha');
    expect(svg).toContain('Beta');
    expect(svg).toContain('calls');
    expect(svg).not.toContain('display: none');
    await harness.page.evaluate(() => (window as any).harness.zoom(1));
  });

  test('PNG is two pixels per unit; JPG is an opaque JPEG', async () => {
    await load(spanning('Order flow'));
    const png = await exported('window.harness.exportRaster("png")');
    expect(png.name).toBe('Order-flow.png');
    expect(png.body.subarray(1, 4).toString('ascii')).toBe('PNG');
    expect([png.body.readUInt32BE(16), png.body.readUInt32BE(20)]).toEqual([992, 592]);
    const jpg = await exported('window.harness.exportRaster("jpg")');
    expect(jpg.name).toBe('Order-flow.jpg');
    expect([jpg.body[0], jpg.body[1]]).toEqual([0xff, 0xd8]);
  });

  test('a fractional content height is cropped to whole units: no see-through rows at the edges', async () => {
    // The note's two lines end at 130 + 2 × 13 × 1.35 = 165.1.
    await load(makeDoc('x-frac', { name: 'frac', nodes: { a: node('Alpha', 0, 0) }, texts: { t: { x: 10, y: 130, text: 'one\ntwo' } } }));
    const svg = (await exported('window.harness.exportSvg()')).body.toString('utf8');
    const attr = (name: string) => new RegExp(`<svg[^>]* ${name}="([^"]*)"`).exec(svg)![1];
    expect([attr('viewBox'), attr('width'), attr('height')]).toEqual(['-48 -48 246 262', '246', '262']);
    const png = await exported('window.harness.exportRaster("png")');
    const edges = await harness.page.evaluate(async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const ctx = new OffscreenCanvas(picture.width, picture.height).getContext('2d')!;
      ctx.drawImage(picture, 0, 0);
      const rows = [ctx.getImageData(0, 0, picture.width, 1).data, ctx.getImageData(0, picture.height - 1, picture.width, 1).data];
      let minAlpha = 255;
      for (const row of rows) for (let i = 3; i < row.length; i += 4) minAlpha = Math.min(minAlpha, row[i]);
      return { w: picture.width, h: picture.height, minAlpha };
    }, png.body.toString('base64'));
    expect(edges).toEqual({ w: 492, h: 524, minAlpha: 255 });
  });

  test('an empty document exports nothing', async () => {
    await harness.page.evaluate((d) => (window as any).harness.load(d), makeDoc('x-empty', {}));
    const got = await Promise.race([
      harness.page.waitForEvent('download', { timeout: 1500 }).then(() => 'file'),
      harness.page.evaluate('window.harness.exportSvg()').then(() => new Promise((ok) => setTimeout(() => ok('none'), 1000))),
    ]);
    expect(got).toBe('none');
  });
});
