/** The crawler rules, the crawler text and the product mark, by their path below web/public. */
import { EDITOR_URL, PRODUCT_NAME, SITEMAP_URL, SITE_URL } from './siteSettings';

export function robotsTxt(sitemap = SITEMAP_URL): string {
  return ['User-agent: *', 'Allow: /', 'Disallow: /admin', 'Disallow: /api/', '', `Sitemap: ${sitemap}`].join('\n') + '\n';
}

export function llmsTxt(): string {
  const lines = [
    `# ${PRODUCT_NAME}`,
    '',
    `> ${PRODUCT_NAME} is an architecture diagram editor whose diagrams can be executed: flows are simulated against`,
    `> failures and their guarantees verified. The editor runs at ${EDITOR_URL}; the blog and the template gallery`,
    '> below are supporting content.',
    '',
    '## Product',
    '',
    `- [Editor](${EDITOR_URL}/): draw, verify and share architecture diagrams in the browser`,
    `- [Landing page](${SITE_URL}/): what the product is and who it is for`,
    '- Key capabilities: deterministic failure simulation, guarantee checks, risk findings, live collaboration, AI copilot',
    '',
    '## Templates',
    '',
    `- [Template gallery](${SITE_URL}/templates/): 50 importable reference designs, from checkout to consensus`,
    `- [Template catalogue](${SITE_URL}/templates/manifest.json): titles, categories, patterns and sizes as JSON`,
    '',
    '## Blog',
    '',
    `- [Engineering blog](${SITE_URL}/blog/): distributed-systems patterns, failure modes and design reviews`,
    `- [RSS feed](${SITE_URL}/blog/rss.xml): every new post`,
    '',
    '## For AI agents that generate diagrams',
    '',
    '- Documents are plain JSON: `nodes`, `edges`, `boxes` (zones), `texts` (notes) and optional contracts per node.',
    `- Every template document is a format example: ${SITE_URL}/templates/assets/<slug>.json`,
    `- A minimal example: ${SITE_URL}/templates/assets/url-shortener-at-scale.json`,
    '- Node `type` values are built-in icon keys such as "server", "database", "queue" or "cache".',
    '- Edges join two node keys with `fromSide` and `toSide` ("top", "right", "bottom" or "left").',
    '- Import a document with File ▸ Open in the editor.',
  ];
  return lines.join('\n') + '\n';
}

export const FAVICON_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">' +
  '<rect width="24" height="24" rx="5" fill="#070C15"/>' +
  '<path d="M6 17L12 6l6 11" fill="none" stroke="#5FD9F5" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>' +
  '<circle cx="12" cy="14" r="1.6" fill="#5FD9F5"/>' +
  '</svg>\n';

/** The social-preview picture's drawing; the build rasterises it to a 1200 × 630 RGB PNG. */
export const OG_IMAGE_SVG = `<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="630" viewBox="0 0 1200 630">
<rect width="1200" height="630" fill="#0b0f17"/>
<g transform="translate(96 175) scale(10)">
<rect width="24" height="24" rx="5" fill="#070C15" stroke="#1c2533" stroke-width="0.1"/>
<path d="M6 17L12 6l6 11" fill="none" stroke="#5FD9F5" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
<circle cx="12" cy="14" r="1.6" fill="#5FD9F5"/>
</g>
<text x="396" y="300" font-family="DejaVu Sans,Helvetica,Arial,sans-serif" font-size="108" font-weight="700" fill="#e6edf3">${PRODUCT_NAME}</text>
<text x="400" y="360" font-family="DejaVu Sans,Helvetica,Arial,sans-serif" font-size="36" fill="#5FD9F5">architecture diagrams you can verify</text>
<text x="400" y="440" font-family="DejaVu Sans,Helvetica,Arial,sans-serif" font-size="26" fill="#8b949e">Simulate failures, check guarantees, find weak spots.</text>
<text x="400" y="480" font-family="DejaVu Sans,Helvetica,Arial,sans-serif" font-size="26" fill="#8b949e">50 reference designs · live collaboration · desktop and web.</text>
</svg>
`;
