export { useAdvisor, type AdvisorState, type AdvisorTab } from './useAdvisor';
export { openCardCount } from './adviceRules';
export { advisorPanel } from './lazyAdvisorPanel';
export { AdvisorButton } from './AdvisorButton';
export { toggleAdvisor } from './advisorToggle';
