export { contentBounds, exportFileBase, EXPORT_MARGIN, type Bounds } from './contentBounds';
export { INLINE_STYLE_PROPS, inlineComputedStyles } from './inlineStyles';
export { downloadBlob } from './download';
export { buildExportSvg, exportRaster, exportSvg, withCleanCanvas, type BuiltExport } from './imageExport';
