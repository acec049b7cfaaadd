/**
 * Every generated content file, by its path below web/public: template documents, previews, the catalogue,
 * the blog's diagrams, the crawler files and the product mark.
 */
import type { Document } from '@vantrel/document';
import { authoringJson, layoutDiagram, manifestEntry, type DiagramSource, type TemplateSource } from './authoring';
import { BLOG_DIAGRAMS, BLOG_TIME, CATEGORIES, SLUGS_BY_CATEGORY, TEMPLATE_TIME, type TemplateEntry, type TemplateManifest } from './catalogue';
import { drawPreview } from './preview';
import { TEMPLATE_SOURCES } from './templates';
import { BLOG_SOURCES } from './blogDiagrams';
import { FAVICON_SVG, llmsTxt, robotsTxt } from './site/siteFiles';

export function buildContent(): Map<string, string> {
  const files = new Map<string, string>();
  const bySlug = new Map<string, TemplateSource>(TEMPLATE_SOURCES.map((t) => [t.slug, t]));
  const entries: TemplateEntry[] = [];
  for (const { id: category } of CATEGORIES) {
    for (const slug of SLUGS_BY_CATEGORY[category]) {
      const src = bySlug.get(slug);
      if (!src) continue;
      const doc = layoutDiagram(src, { id: `template-${slug}`, time: TEMPLATE_TIME });
      files.set(`templates/assets/${slug}.json`, authoringJson(doc));
      files.set(`templates/assets/${slug}.svg`, drawPreview(doc as unknown as Document));
      entries.push(manifestEntry(src, category));
    }
  }
  const manifest: TemplateManifest = { categories: CATEGORIES, templates: entries };
  files.set('templates/manifest.json', authoringJson(manifest));
  for (const { file, id } of BLOG_DIAGRAMS) {
    const src: DiagramSource | undefined = BLOG_SOURCES[file];
    if (!src) continue;
    const doc = layoutDiagram(src, { id, time: BLOG_TIME });
    files.set(`blog/assets/${file}.json`, authoringJson(doc));
    files.set(`blog/assets/${file}.svg`, drawPreview(doc as unknown as Document));
  }
  files.set('robots.txt', robotsTxt());
  files.set('llms.txt', llmsTxt());
  files.set('favicon.svg', FAVICON_SVG);
  return files;
}
