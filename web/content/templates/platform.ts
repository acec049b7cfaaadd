import type { TemplateSource } from '../authoring';

export const PLATFORM: TemplateSource[] = [];
