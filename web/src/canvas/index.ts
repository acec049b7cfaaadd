export { DiagramCanvas } from './DiagramCanvas';
export { exportRaster, exportSvg } from './export';
export * from './geometry';
