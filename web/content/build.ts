// npx tsx web/content/build.ts — rewrites the generated content files in web/public from their sources and
// lists what breaks the content rules (the unit tests refuse the same).
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildContent } from './buildContent';
import { BLOG_DIAGRAMS } from './catalogue';
import { checkBlogDocument, checkManifest, checkTemplateDocument } from './checkContent';

const publicDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'public');
const files = buildContent();
const problems: string[] = [];
const docs: Record<string, Record<string, unknown>> = {};
for (const [path, text] of files) {
  const target = join(publicDir, path);
  mkdirSync(dirname(target), { recursive: true });
  writeFileSync(target, text);
  const template = /^templates\/assets\/(.+)\.json$/.exec(path);
  if (template) problems.push(...checkTemplateDocument(template[1], (docs[template[1]] = JSON.parse(text))));
  const blog = /^blog\/assets\/(.+)\.json$/.exec(path);
  const blogId = BLOG_DIAGRAMS.find((b) => b.file === blog?.[1])?.id;
  if (blogId) problems.push(...checkBlogDocument(blogId, JSON.parse(text)));
}
problems.push(...checkManifest(JSON.parse(files.get('templates/manifest.json') ?? '{}'), docs));
console.log(`wrote ${files.size} files to ${publicDir}`);
for (const p of problems) console.log(p);
