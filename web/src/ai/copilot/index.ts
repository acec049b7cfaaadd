export { useCopilot, type CopilotState, type CopilotMessage, type PendingProposal } from './useCopilot';
export { CopilotPanel } from './CopilotPanel';
export { CopilotHero } from './CopilotHero';
export { CopilotButton } from './CopilotButton';
export { SparkleIcon } from './SparkleIcon';
