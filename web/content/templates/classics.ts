import type { TemplateSource } from '../authoring';

export const CLASSICS: TemplateSource[] = [];
