export { DiagramCanvas } from './DiagramCanvas';
export { mindmapCanvas } from './mindmap/lazyMindmapCanvas';
export { loadImageExport } from './export';
export { warmNodeShadows } from './views/nodeShadow';
