import { memo } from 'react';
import type { Icon } from '../catalog';
import { IconArt } from './IconArt';
import { PALETTE_DRAG_TYPE, placeIcon } from './paletteActions';

const ART_SIZE = 22;

/**
 * One catalogue entry: a click adds it near the view's centre, a drag drops it where released. Without
 * `art` its picture is a blank of the same size, drawn later (`useDrawnSections`).
 */
export const PaletteItem = memo(function PaletteItem({ icon, art = true }: { icon: Icon; art?: boolean }) {
  return (
    <button
      type="button"
      className="pal-item"
      title={`${icon.label} — drag onto the canvas`}
      draggable
      onDragStart={(e) => {
        e.dataTransfer.setData(PALETTE_DRAG_TYPE, `${icon.key}|${icon.label}`);
        e.dataTransfer.effectAllowed = 'copy';
      }}
      onClick={() => placeIcon(icon)}
    >
      {art ? <IconArt icon={icon} size={ART_SIZE} /> : <svg width={ART_SIZE} height={ART_SIZE} aria-hidden />}
      <span className="pal-label">{icon.label}</span>
    </button>
  );
});
