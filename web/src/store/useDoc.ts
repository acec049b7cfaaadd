import { create } from 'zustand';
import { coreSlice } from './coreActions';
import type { CoreSlice } from './docTypes';
import { type DiagramActions, diagramSlice } from './diagramActions';
import { type ClipboardActions, clipboardSlice } from './clipboardActions';
import { type ContentActions, contentSlice } from './contentActions';
import { type MindActions, mindSlice } from './mindActions';
import { type LayoutActions, layoutSlice } from './layoutActions';

export type { CoreSlice, MultiSelection, SelectionKind, SelectionRef } from './docTypes';
export { inMulti, isSelected, multiCount } from './docTypes';
export { boxMembers } from './boxMembers';
export { presentMulti } from './presentMulti';
export type { ClipboardPayload } from './clipboard';
export { wholeDocFragment } from './clipboard';
export { assumedCount, docAssumedCount } from './contentActions';
export { applyPatch, editedIds, HISTORY_LIMIT, mapKeys, putInCount, recordOf, replacedIds, touchDoc } from './docHistory';
export { edgesAt, indexEdges } from './edgeIndex';
export type { DrawnEnds } from './layoutActions';

/** Everything `useDoc` holds: the intersection of its slices. */
export type DocState = CoreSlice & DiagramActions & ClipboardActions & ContentActions & MindActions & LayoutActions;

/** The single store of the open document; it starts on the sample document. */
export const useDoc = create<DocState>()((set, get) => ({
  ...coreSlice(set, get),
  ...diagramSlice(set, get),
  ...clipboardSlice(set, get),
  ...contentSlice(set, get),
  ...mindSlice(set, get),
  ...layoutSlice(set, get),
}));
