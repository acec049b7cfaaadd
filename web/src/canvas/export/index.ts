export { contentBounds, exportFileBase, EXPORT_MARGIN, type Bounds } from './contentBounds';
export { INLINE_STYLE_PROPS, inlineComputedStyles } from './inlineStyles';
export { downloadBlob } from './download';
export type { BuiltExport } from './imageExport';

/** The image export (SVG, PNG, JPG), loaded on the first export (and after the first frame). */
export const loadImageExport = () => import('./imageExport');
