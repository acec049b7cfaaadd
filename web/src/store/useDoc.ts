import { create } from 'zustand';
import { type CoreSlice, coreSlice } from './coreActions';
import { type DiagramActions, diagramSlice } from './diagramActions';

export type { CoreSlice, MultiSelection, SelectionKind, SelectionRef } from './coreActions';
export { multiCount } from './coreActions';
export { applyPatch, HISTORY_LIMIT, touchDoc } from './docHistory';

/** Everything `useDoc` holds: the intersection of its slices. */
export type DocState = CoreSlice & DiagramActions;

/** The single store of the open document; it starts on the sample document. */
export const useDoc = create<DocState>()((set, get) => ({
  ...coreSlice(set, get),
  ...diagramSlice(set, get),
}));
