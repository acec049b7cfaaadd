import { lazyView } from '../shared/lazyView';

/** The lab panel, loaded when first opened (or after the first frame). */
export const labPanel = lazyView(() => import('./LabPanel').then((m) => m.LabPanel));
