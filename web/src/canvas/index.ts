export { DiagramCanvas } from './DiagramCanvas';
export { MindmapCanvas } from './mindmap/MindmapCanvas';
export { exportRaster, exportSvg } from './export';
export { warmNodeShadows } from './views/warmNodeShadows';
export * from './geometry';
