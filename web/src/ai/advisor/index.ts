export { useAdvisor, type AdvisorState, type AdvisorTab } from './useAdvisor';
export { openCardCount } from './adviceRules';
export { AdvisorPanel } from './AdvisorPanel';
export { AdvisorButton } from './AdvisorButton';
export { toggleAdvisor } from './advisorToggle';
