export { DiagramCanvas } from './DiagramCanvas';
export { MindmapCanvas } from './mindmap/MindmapCanvas';
export { exportRaster, exportSvg } from './export';
export { warmNodeShadows } from './views/nodeShadow';
export * from './geometry';
