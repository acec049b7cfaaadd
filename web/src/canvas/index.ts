export { DiagramCanvas } from './DiagramCanvas';
export { mindmapCanvas } from './mindmap/lazyMindmapCanvas';
export { exportRaster, exportSvg } from './export';
export { warmNodeShadows } from './views/nodeShadow';
export * from './geometry';
