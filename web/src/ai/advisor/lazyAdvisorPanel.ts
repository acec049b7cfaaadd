import { lazyView } from '../../shared/lazyView';

/** The advisor panel, loaded when first opened (or after the first frame). */
export const advisorPanel = lazyView(() => import('./AdvisorPanel').then((m) => m.AdvisorPanel));
