import { lazyView } from '../../shared/lazyView';

/** The mindmap canvas, loaded when a mindmap is first opened (or after the first frame). */
export const mindmapCanvas = lazyView(() => import('./MindmapCanvas').then((m) => m.MindmapCanvas), {
  what: 'the mindmap',
  frame: 'part-fault-frame',
});
