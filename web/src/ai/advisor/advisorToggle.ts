import { useUi } from '../../store/useUi';
import { useAdvisor } from './useAdvisor';

/** The Advisor button: flips the panel, and opening it shows the inspector it takes the place of. */
export function toggleAdvisor(): void {
  const open = !useAdvisor.getState().open;
  useAdvisor.getState().setOpen(open);
  if (open && !useUi.getState().inspectorOpen) useUi.getState().toggleInspector();
}
