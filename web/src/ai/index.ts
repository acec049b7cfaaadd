export type { AiProvider, AiRequest, AiSettings, AiTask, ChatMessage, LocalModelSettings } from './aiTypes';
export {
  DEFAULT_BYOK_URL,
  defaultLmUrl,
  getAiSettings,
  getLocalModelSettings,
  saveAiSettings,
  saveLocalModelSettings,
} from './aiSettings';
export { loadShellKeys } from './shellKeys';
export { setSignInOpener } from './signIn';
export { loadAiRequests } from './loadAiRequests';
export { validEntries } from './validEntries';
export { CARD_CATEGORIES } from './advisorTypes';
export type { AdvisorCard, CardCategory, ThreadMessage } from './advisorTypes';
export { AiSettingsPanel } from './AiSettingsPanel';
export { useCopilot, loadCopilotRequests, CopilotPanel, copilotChat, CopilotHero, CopilotButton, SparkleIcon } from './copilot';
