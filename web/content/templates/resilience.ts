import type { TemplateSource } from '../authoring';

export const RESILIENCE: TemplateSource[] = [];
