import type { Edge } from '@vantrel/document';

export type Motion = 'static' | 'slow' | 'mid' | 'fast';

/** What the motion choice shows: the speed of an animated edge (mid when unset), else static. */
export const motionOf = (e: Edge): Motion => (e.animated === true ? (e.flowSpeed ?? 'mid') : 'static');

/** Static removes both members; mid is the default speed of an animated edge and is stored as absent. */
export function motionPatch(m: Motion): Pick<Edge, 'animated' | 'flowSpeed'> {
  if (m === 'static') return { animated: undefined, flowSpeed: undefined };
  return { animated: true, flowSpeed: m === 'mid' ? undefined : m };
}
