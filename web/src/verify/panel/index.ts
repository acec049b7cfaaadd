export { FlowsPanel } from './FlowsPanel';
export { TraceView } from './TraceView';
export { starterFlow } from './starterFlow';
export { startNewFlow } from './startNewFlow';
export { EffectsEditor } from './EffectsEditor';
export { FlowStepEditor } from './FlowStepEditor';
export { GuaranteesEditor } from './GuaranteesEditor';
