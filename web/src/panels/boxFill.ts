import type { Box } from '@vantrel/document';

/** The fill a box without a stored opacity is drawn with. */
export const BOX_DEFAULT_OPACITY = 0.08;

export const boxOpacity = (b: Box): number => b.opacity ?? BOX_DEFAULT_OPACITY;

/** The stored range 0–0.5 reads as 0–100 %; the default 0.08 reads "16%". */
export function fillText(opacity: number): string {
  return opacity === 0 ? 'transparent' : `${Math.round(opacity * 200)}%`;
}

/**
 * Slider position 0–50 → stored opacity, always a number: a box's default fill may change while a
 * user's chosen 8 % should not, so even the default is written out.
 */
export const fillValue = (position: number): number => position / 100;
