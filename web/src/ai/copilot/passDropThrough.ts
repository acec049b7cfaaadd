import type { DragEvent as ReactDragEvent } from 'react';

/**
 * The hero floats over the empty canvas, where its own line invites the user to drag components in: a drop
 * on it is handed, with its data, to whatever lies under it outside the hero (the canvas).
 */
export const passDropThrough = {
  onDragOver: (e: ReactDragEvent<HTMLElement>) => e.preventDefault(),
  onDrop(e: ReactDragEvent<HTMLElement>) {
    e.preventDefault();
    const hero = e.currentTarget;
    const under = document.elementsFromPoint(e.clientX, e.clientY).find((el) => !hero.contains(el));
    if (!under) return;
    const data = new DataTransfer();
    for (const type of e.dataTransfer.types) data.setData(type, e.dataTransfer.getData(type));
    under.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, clientX: e.clientX, clientY: e.clientY, dataTransfer: data }));
  },
};
