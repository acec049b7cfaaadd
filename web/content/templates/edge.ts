import type { TemplateSource } from '../authoring';

export const EDGE: TemplateSource[] = [];
