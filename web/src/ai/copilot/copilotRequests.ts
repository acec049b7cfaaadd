// What the copilot's store needs once a request is made: the requests (approaches, designs, edit
// proposals) and what turns their replies into documents. One module, loaded through `loadCopilotRequests`.
export { designSystem, proposeApproaches } from './designPipeline';
export { designToDocument } from './designLayout';
export { applyOps, proposeOps } from './editOps';
