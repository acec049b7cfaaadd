import { memo } from 'react';
import type { Icon } from '../catalog';
import { IconArt } from './IconArt';
import { PALETTE_DRAG_TYPE, placeIcon } from './paletteActions';

/** One catalogue entry: a click adds it near the view's centre, a drag drops it where released. */
export const PaletteItem = memo(function PaletteItem({ icon }: { icon: Icon }) {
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
      <IconArt icon={icon} />
      <span className="pal-label">{icon.label}</span>
    </button>
  );
});
