export { useCopilot, loadCopilotRequests, type CopilotState, type CopilotMessage, type PendingProposal } from './useCopilot';
export { CopilotPanel, copilotChat } from './CopilotPanel';
export { CopilotHero } from './CopilotHero';
export { CopilotButton } from './CopilotButton';
export { SparkleIcon } from './SparkleIcon';
