export type { AiProvider, AiRequest, AiSettings, AiTask, ChatMessage, LocalModelSettings } from './aiTypes';
export {
  DEFAULT_BYOK_URL,
  defaultLmUrl,
  getAiSettings,
  getLocalModelSettings,
  saveAiSettings,
  saveLocalModelSettings,
} from './aiSettings';
export { aiChat } from './aiChat';
export { loadShellKeys } from './shellKeys';
export { setSignInOpener } from './signIn';
export { extractJson } from './extractJson';
export { askJson } from './askJson';
export { architectureBrief } from './architectureBrief';
export { resolveAnchors } from './resolveAnchors';
export { reviewArchitecture, replyInThread, askAdvisor } from './advisorRequests';
export { draftFlows } from './draftFlows';
export { CARD_CATEGORIES } from './advisorTypes';
export type { AdvisorCard, CardCategory, ThreadMessage } from './advisorTypes';
export { AiSettingsPanel } from './AiSettingsPanel';
export { AiSettingsEntry } from './AiSettingsEntry';
export { useCopilot, CopilotPanel, CopilotHero, CopilotButton, SparkleIcon } from './copilot';
