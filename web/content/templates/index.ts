import type { TemplateSource } from '../authoring';
import { PRODUCT } from './product';
import { DATA } from './data';
import { CLASSICS } from './classics';
import { COLLAB } from './collab';
import { FINTECH } from './fintech';
import { RESILIENCE } from './resilience';
import { PLATFORM } from './platform';
import { AI } from './ai';
import { EDGE } from './edge';

/** Every template's authoring source; the catalogue's slug lists give their order. */
export const TEMPLATE_SOURCES: readonly TemplateSource[] = [
  ...PRODUCT,
  ...DATA,
  ...CLASSICS,
  ...COLLAB,
  ...FINTECH,
  ...RESILIENCE,
  ...PLATFORM,
  ...AI,
  ...EDGE,
];
