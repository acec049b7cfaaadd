import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** A rectangle of a picture, in its pixels. */
export interface PixelRect {
  x: number;
  y: number;
  w: number;
  h: number;
}

/**
 * The standard deviation (0 to 1) of the pixels in the middle 60 % of `rect` of a PNG file: 0 for a
 * plain background, more once anything is drawn there. Measured by ImageMagick.
 */
export async function pixelSpread(png: string, rect: PixelRect): Promise<number> {
  const crop = `${Math.round(rect.w * 0.6)}x${Math.round(rect.h * 0.6)}+${Math.round(rect.x + rect.w * 0.2)}+${Math.round(rect.y + rect.h * 0.2)}`;
  const { stdout } = await run('convert', [png, '-crop', crop, '+repage', '-format', '%[fx:standard_deviation]', 'info:']);
  return Number(stdout.trim());
}
