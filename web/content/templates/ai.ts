import type { TemplateSource } from '../authoring';

export const AI: TemplateSource[] = [];
