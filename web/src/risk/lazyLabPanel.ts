import { lazyView } from '../shared/lazyView';
import { resetLab } from './labClient';

/** The lab panel, loaded when first opened (or after the first frame). */
export const labPanel = lazyView(() => import('./LabPanel').then((m) => m.LabPanel), {
  what: 'the lab',
  reset: { label: 'reset the lab', run: resetLab },
  frame: 'inspector',
});
