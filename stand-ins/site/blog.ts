import { randomBytes, randomUUID } from 'node:crypto';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { renderMarkdown } from './markdown';
import type { SiteData, StoredPost } from './siteData';

// The blog's server side: posts, their preview, the pool of cover pictures, uploaded images and the two
// site files that the landing page reads. Callers have checked that the request comes from an administrator.

export interface Reply {
  status: number;
  body: unknown;
}

const ok = (body: unknown = { ok: true }, status = 200): Reply => ({ status, body });
const fail = (status: number, error: string): Reply => ({ status, body: { error } });

/** Decoded bytes an upload may carry. */
export const MAX_IMAGE_BYTES = 2 << 20;
const SLUG = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;
const IMAGE_NAME = /^[0-9a-f]{32}\.(png|jpg|gif|webp)$/;
const IMAGE_TYPES = { png: 'image/png', jpg: 'image/jpeg', gif: 'image/gif', webp: 'image/webp' } as const;
type ImageExt = keyof typeof IMAGE_TYPES;

/** The picture's format from its first bytes; the client's file name and type are never trusted. */
export function imageType(bytes: Buffer): ImageExt | null {
  if (bytes.length >= 8 && bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) return 'png';
  if (bytes.length >= 3 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return 'jpg';
  const head = bytes.subarray(0, 12).toString('latin1');
  if (head.startsWith('GIF87a') || head.startsWith('GIF89a')) return 'gif';
  if (head.startsWith('RIFF') && head.slice(8, 12) === 'WEBP') return 'webp';
  return null;
}

function cover(name: string, hue: number, shape: (i: number) => string): [string, string] {
  const shapes = Array.from({ length: 6 }, (_, i) => shape(i)).join('');
  return [
    name,
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 140" preserveAspectRatio="xMidYMid slice">` +
      `<rect width="320" height="140" fill="#0b0f17"/><g fill="none" stroke="hsl(${hue} 80% 62%)" stroke-width="2" opacity="0.85">${shapes}</g></svg>`,
  ];
}

/** The stand-in's cover pool, in its order: name → SVG markup. */
export const DEFAULT_COVERS: Record<string, string> = Object.fromEntries([
  cover('rings', 190, (i) => `<circle cx="160" cy="70" r="${12 + i * 18}"/>`),
  cover('grid', 150, (i) => `<path d="M${20 + i * 56} 10v120M10 ${14 + i * 22}h300"/>`),
  cover('waves', 220, (i) => `<path d="M0 ${30 + i * 16}q40-24 80 0t80 0 80 0 80 0"/>`),
  cover('nodes', 35, (i) => `<rect x="${18 + i * 50}" y="${40 + (i % 2) * 30}" width="34" height="24" rx="6"/><path d="M${52 + i * 50} ${52 + (i % 2) * 30}h16"/>`),
  cover('stairs', 280, (i) => `<path d="M${10 + i * 50} ${120 - i * 18}h50v-18"/>`),
  cover('orbit', 330, (i) => `<ellipse cx="160" cy="70" rx="${30 + i * 20}" ry="${10 + i * 8}"/>`),
]);

/** The automatic cover of a slug: a stable pick from the pool. */
export function autoCover(pool: Record<string, string>, slug: string): string {
  const names = Object.keys(pool);
  if (names.length === 0) return '';
  let h = 0;
  for (const ch of slug) h = (h * 31 + ch.charCodeAt(0)) >>> 0;
  return pool[names[h % names.length]];
}

export function slugify(title: string): string {
  const slug = title
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 60)
    .replace(/-+$/, '');
  return slug || 'post';
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const TEXT_FIELDS = ['title', 'slug', 'tags', 'author', 'description', 'cover', 'content_md'] as const;

export interface SiteFile {
  status?: number;
  headers: Record<string, string>;
  body: Buffer | string;
}

export interface Blog {
  /** Serves "/api/admin/blog/…"; `path` is the part after "/api/admin/blog". */
  api(method: string, path: string, body: unknown, now: string): Promise<Reply & { audit?: { action: string; target?: string; detail?: string } }>;
  /** GET of a site path this module owns ("/blog/latest.json", "/templates/featured.json", "/blog/images/…"). */
  siteFile(path: string): Promise<SiteFile | null>;
  setCovers(pool: Record<string, string>): void;
}

export function blogApi(data: SiteData, options: { root: string; uploads: string; persist: () => Promise<void> }): Blog {
  let pool: Record<string, string> = { ...DEFAULT_COVERS };
  const find = (id: string) => data.posts.find((p) => p.id === id);
  const coverOf = (post: Pick<StoredPost, 'cover' | 'slug'>) => (post.cover && pool[post.cover]) || autoCover(pool, post.slug);
  const uniqueSlug = (base: string) => {
    let slug = base;
    for (let n = 2; data.posts.some((p) => p.slug === slug); n++) slug = `${base}-${n}`;
    return slug;
  };

  const savePost = (post: StoredPost, body: unknown, now: string): Reply => {
    if (!isObject(body)) return fail(400, 'the body needs the post');
    const next: StoredPost = { ...post };
    for (const key of TEXT_FIELDS) {
      const value = body[key];
      if (value === undefined) continue;
      if (typeof value !== 'string') return fail(400, `"${key}" must be text`);
      next[key] = key === 'slug' ? value.trim() : value;
    }
    if (!SLUG.test(next.slug)) return fail(400, 'the slug takes lower-case letters, digits and single hyphens');
    if (data.posts.some((p) => p.id !== post.id && p.slug === next.slug)) return fail(409, `another post already has the slug "${next.slug}"`);
    if (next.cover !== '' && !Object.hasOwn(pool, next.cover)) return fail(400, `no cover named "${next.cover}"`);
    next.updated_at = now;
    Object.assign(post, next);
    return ok();
  };

  const upload = async (body: unknown): Promise<Reply> => {
    if (!isObject(body) || typeof body.dataBase64 !== 'string') return fail(400, 'expected {filename, mime, dataBase64}');
    const bytes = Buffer.from(body.dataBase64, 'base64');
    if (bytes.length === 0) return fail(400, 'the image is empty');
    if (bytes.length > MAX_IMAGE_BYTES) return fail(413, `the image is larger than ${MAX_IMAGE_BYTES >> 20} MiB`);
    const ext = imageType(bytes);
    if (!ext) return fail(415, 'only PNG, JPEG, GIF and WebP images are accepted');
    const name = `${randomBytes(16).toString('hex')}.${ext}`;
    await mkdir(options.uploads, { recursive: true });
    await writeFile(join(options.uploads, name), bytes);
    return ok({ url: `/blog/images/${name}` });
  };

  const featured = async () => {
    type Entry = { slug: string; title: string; description: string; category: string };
    const manifest = await readFile(join(options.root, 'templates', 'manifest.json'), 'utf8')
      .then((text) => JSON.parse(text) as { templates?: Entry[] })
      .catch(() => ({ templates: [] as Entry[] }));
    // One template from each of the first three categories.
    const picked: Entry[] = [];
    for (const t of manifest.templates ?? []) {
      if (picked.length < 3 && !picked.some((p) => p.category === t.category)) picked.push(t);
    }
    const templates = [];
    for (const t of picked) {
      const svg = await readFile(join(options.root, 'templates', 'assets', `${t.slug}.svg`), 'utf8').catch(() => '');
      templates.push({ slug: t.slug, svg, title: t.title, description: t.description });
    }
    return { templates };
  };

  const latest = () => ({
    posts: data.posts
      .filter((p) => p.published)
      .sort((a, b) => (b.published_at ?? '').localeCompare(a.published_at ?? ''))
      .slice(0, 3)
      .map((p) => ({ slug: p.slug, cover: coverOf(p), title: p.title, description: p.description })),
  });

  return {
    setCovers: (next) => {
      pool = { ...next };
    },

    siteFile: async (path): Promise<SiteFile | null> => {
      const json = (body: unknown, status = 200): SiteFile => ({ status, headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
      if (path === '/blog/latest.json') return json(latest());
      if (path === '/templates/featured.json') return json(await featured());
      const image = /^\/blog\/images\/([^/]+)$/.exec(path);
      if (!image) return null;
      const match = IMAGE_NAME.exec(image[1]);
      const body = match ? await readFile(join(options.uploads, image[1])).catch(() => null) : null;
      if (!match || !body) return json({ error: 'no such image' }, 404);
      return {
        headers: {
          'content-type': IMAGE_TYPES[match[1] as ImageExt],
          'x-content-type-options': 'nosniff',
          'content-security-policy': 'sandbox',
        },
        body,
      };
    },

    api: async (method, path, body, now) => {
      const route = `${method} ${path}`;
      if (route === 'GET /posts') {
        const posts = [...data.posts].sort((a, b) => b.updated_at.localeCompare(a.updated_at));
        return ok({ posts });
      }
      if (route === 'POST /posts') {
        const title = isObject(body) && typeof body.title === 'string' ? body.title.trim() : '';
        if (!title) return fail(400, 'the post needs a title');
        const post: StoredPost = {
          id: randomUUID(),
          title,
          slug: uniqueSlug(slugify(title)),
          tags: '',
          author: '',
          description: '',
          cover: '',
          content_md: '',
          published: false,
          views: 0,
          updated_at: now,
        };
        data.posts.push(post);
        await options.persist();
        return { ...ok({ id: post.id }, 201), audit: { action: 'blog.create', target: post.slug, detail: title } };
      }
      if (route === 'POST /preview') {
        if (!isObject(body) || typeof body.md !== 'string') return fail(400, 'expected {md, slug, cover}');
        const slug = typeof body.slug === 'string' ? body.slug : '';
        const name = typeof body.cover === 'string' ? body.cover : '';
        return ok({ html: renderMarkdown(body.md), cover: coverOf({ cover: name, slug }), styles: pool });
      }
      if (route === 'POST /images') {
        const reply = await upload(body);
        const url = (reply.body as { url?: string }).url;
        return url ? { ...reply, audit: { action: 'blog.image', target: url } } : reply;
      }

      const m = /^\/posts\/([^/]+)(\/publish)?$/.exec(path);
      let id: string | null = null;
      try {
        id = m ? decodeURIComponent(m[1]) : null;
      } catch {
        return fail(400, 'the post id is not valid URI encoding');
      }
      const post = id === null ? undefined : find(id);
      if (m && !post) return fail(404, 'no such post');
      if (!m || !post) return fail(404, 'not found');
      if (m[2]) {
        if (method !== 'POST') return fail(405, `${method} is not allowed here`);
        if (!isObject(body) || typeof body.publish !== 'boolean') return fail(400, 'expected {publish: boolean}');
        post.published = body.publish;
        if (body.publish) post.published_at ??= now;
        await options.persist();
        return { ...ok(), audit: { action: body.publish ? 'blog.publish' : 'blog.unpublish', target: post.slug } };
      }
      if (method === 'GET') return ok({ post });
      if (method === 'PUT') {
        const reply = savePost(post, body, now);
        if (reply.status !== 200) return reply;
        await options.persist();
        return { ...reply, audit: { action: 'blog.save', target: post.slug } };
      }
      if (method === 'DELETE') {
        data.posts.splice(data.posts.indexOf(post), 1);
        await options.persist();
        return { ...ok(), audit: { action: 'blog.delete', target: post.slug, detail: post.title } };
      }
      return fail(405, `${method} is not allowed here`);
    },
  };
}
