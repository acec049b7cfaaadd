// Writes the icon and social-preview rasters into the build output (default web/dist), from the product mark
// and the social-preview drawing, with Debian's rsvg-convert and ImageMagick.
//
//   npx tsx web/content/rasterise.ts [output-folder]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { FAVICON_SVG, OG_IMAGE_SVG } from './site/siteFiles';

const out = resolve(process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), '..', 'dist'));
const work = mkdtempSync(join(tmpdir(), 'vantrel-icons-'));

function rasterise(svg: string, size: [number, number], target: string): Buffer {
  const source = join(work, 'source.svg');
  writeFileSync(source, svg);
  execFileSync('rsvg-convert', ['-w', String(size[0]), '-h', String(size[1]), '-f', 'png', '-o', target, source]);
  return readFileSync(target);
}

/** An ICO container whose entries are PNG streams, as every current browser reads them. */
function icoOf(pngs: { size: number; data: Buffer }[]): Buffer {
  const header = Buffer.alloc(6);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(pngs.length, 4);
  let offset = 6 + 16 * pngs.length;
  const entries = pngs.map(({ size, data }) => {
    const e = Buffer.alloc(16);
    e.writeUInt8(size >= 256 ? 0 : size, 0);
    e.writeUInt8(size >= 256 ? 0 : size, 1);
    e.writeUInt8(0, 2);
    e.writeUInt8(0, 3);
    e.writeUInt16LE(1, 4);
    e.writeUInt16LE(32, 6);
    e.writeUInt32LE(data.length, 8);
    e.writeUInt32LE(offset, 12);
    offset += data.length;
    return e;
  });
  return Buffer.concat([header, ...entries, ...pngs.map((p) => p.data)]);
}

try {
  const square = (px: number, name: string) => rasterise(FAVICON_SVG, [px, px], join(out, name));
  square(48, 'favicon-48.png');
  square(192, 'icon-192.png');
  square(512, 'icon-512.png');
  square(180, 'apple-touch-icon.png');
  const ico = [16, 32, 48].map((size) => ({ size, data: rasterise(FAVICON_SVG, [size, size], join(work, `ico-${size}.png`)) }));
  writeFileSync(join(out, 'favicon.ico'), icoOf(ico));
  // The social-preview picture has no transparency: flatten to three channels.
  const og = join(work, 'og.png');
  rasterise(OG_IMAGE_SVG, [1200, 630], og);
  execFileSync('convert', [og, '-background', '#0b0f17', '-alpha', 'remove', '-alpha', 'off', '-define', 'png:color-type=2', join(out, 'og-image.png')]);
  console.log(`wrote icons and og-image.png to ${out}`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
