import type { ReactNode } from 'react';
import { toggleAdvisor } from './advisorToggle';
import { useAdvisor } from './useAdvisor';

/** The top bar's switch of the advisor panel; the bar gives it its spark icon. */
export function AdvisorButton({ icon }: { icon?: ReactNode }) {
  const open = useAdvisor((s) => s.open);
  return (
    <button
      type="button"
      className={open ? 'btn btn-advisor-on' : 'btn'}
      title="AI design advisor: review suggestions, reply threads and discussion of this architecture"
      aria-pressed={open}
      onClick={toggleAdvisor}
    >
      {icon}
      Advisor
    </button>
  );
}
