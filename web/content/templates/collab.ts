import type { TemplateSource } from '../authoring';

export const COLLAB: TemplateSource[] = [];
