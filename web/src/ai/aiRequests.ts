// The AI requests the stores and panels make, with everything they need (prompts, transports, reply
// parsing): one module loaded on the first request through `loadAiRequests`.
export { reviewArchitecture, replyInThread, askAdvisor } from './advisorRequests';
export { draftFlows } from './draftFlows';
