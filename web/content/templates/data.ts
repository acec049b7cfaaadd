import type { TemplateSource } from '../authoring';

export const DATA: TemplateSource[] = [];
