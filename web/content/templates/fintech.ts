import type { TemplateSource } from '../authoring';

export const FINTECH: TemplateSource[] = [];
