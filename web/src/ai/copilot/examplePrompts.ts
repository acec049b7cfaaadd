export const EXAMPLE_PROMPTS = [
  'food delivery app on AWS with async order processing',
  'multi-tenant SaaS with usage-based billing',
  'video platform with a transcoding pipeline',
];
