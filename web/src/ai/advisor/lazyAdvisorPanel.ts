import { lazyView } from '../../shared/lazyView';
import { useAdvisor } from './useAdvisor';

/** The advisor panel, loaded when first opened (or after the first frame). */
export const advisorPanel = lazyView(() => import('./AdvisorPanel').then((m) => m.AdvisorPanel), {
  what: 'the advisor',
  reset: { label: "clear this diagram's advice", run: () => useAdvisor.getState().clearAdvice() },
  frame: 'inspector',
});
