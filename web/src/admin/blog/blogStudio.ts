import { create } from 'zustand';
import { askConfirm, askText, tell } from '../../shared/prompt';
import { cleanHtml, cleanSvg } from '../../shared/safeMarkup';
import { adminApi, errorMessage } from '../adminApi';

export interface BlogPost {
  id: string;
  title: string;
  slug: string;
  tags: string;
  author: string;
  description: string;
  cover: string;
  content_md: string;
  published: boolean;
  views?: number;
  updated_at: string;
  published_at?: string;
}

export const PREVIEW_DELAY_MS = 400;
const PREVIEWED: (keyof BlogPost)[] = ['content_md', 'slug', 'cover'];

/** A request of the admin blog API: JSON both ways. */
function blogApi<T = unknown>(url: string, options: RequestInit = {}): Promise<T> {
  return adminApi<T>(url, { headers: { 'Content-Type': 'application/json' }, ...options });
}
const postUrl = (id: string) => `/api/admin/blog/posts/${encodeURIComponent(id)}`;

export interface StudioState {
  posts: BlogPost[];
  post: BlogPost | null;
  dirty: boolean;
  status: string;
  /** The preview as sanitised markup. */
  previewHtml: string;
  previewCover: string;
  pool: Record<string, string>;
  loadList(): Promise<void>;
  open(id: string): Promise<void>;
  create(): Promise<void>;
  edit(patch: Partial<BlogPost>): void;
  /** Answers whether the post was stored. */
  save(quiet?: boolean): Promise<boolean>;
  publish(wanted: boolean): Promise<void>;
  remove(): Promise<void>;
  leave(): void;
  upload(file: File): Promise<string | null>;
  dispose(): void;
}

const readBase64 = (file: File) =>
  new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result).slice(String(reader.result).indexOf(',') + 1));
    reader.onerror = () => reject(reader.error ?? new Error('the file could not be read'));
    reader.readAsDataURL(file);
  });

/** The studio's state for one mount of the studio: nothing durable lives here, the server holds the posts. */
export function createBlogStudio() {
  let timer: ReturnType<typeof setTimeout> | undefined;

  return create<StudioState>()((set, get) => {
    const preview = async () => {
      const post = get().post;
      if (!post) return;
      try {
        const reply = await blogApi<{ html?: string; cover?: string; styles?: Record<string, string> }>('/api/admin/blog/preview', {
          method: 'POST',
          body: JSON.stringify({ md: post.content_md, slug: post.slug, cover: post.cover }),
        });
        const pool = Object.fromEntries(
          await Promise.all(Object.entries(reply.styles ?? {}).map(async ([name, svg]) => [name, await cleanSvg(String(svg))])),
        );
        set({ previewHtml: await cleanHtml(reply.html ?? ''), previewCover: await cleanSvg(reply.cover ?? ''), pool });
      } catch {
        // A failed preview leaves the last one on screen.
      }
    };
    const schedulePreview = () => {
      clearTimeout(timer);
      timer = setTimeout(() => void preview(), PREVIEW_DELAY_MS);
    };

    return {
      posts: [],
      post: null,
      dirty: false,
      status: '',
      previewHtml: '',
      previewCover: '',
      pool: {},

      loadList: async () => {
        try {
          const reply = await blogApi<{ posts?: BlogPost[] }>('/api/admin/blog/posts');
          set({ posts: reply.posts ?? [] });
        } catch {
          // The list stays as it was.
        }
      },

      open: async (id) => {
        try {
          const reply = await blogApi<{ post: BlogPost }>(postUrl(id));
          set({ post: reply.post, dirty: false, status: '', previewHtml: '', previewCover: '' });
          schedulePreview();
        } catch {
          // Nothing opens.
        }
      },

      create: async () => {
        const title = await askText('New post — title', { placeholder: 'e.g. Designing a rate limiter' });
        if (title === null) return;
        try {
          const { id } = await blogApi<{ id: string }>('/api/admin/blog/posts', { method: 'POST', body: JSON.stringify({ title }) });
          void get().loadList();
          await get().open(id);
        } catch (err) {
          await tell("Couldn't create post", errorMessage(err, 'failed'));
        }
      },

      edit: (patch) => {
        const post = get().post;
        if (!post) return;
        set({ post: { ...post, ...patch }, dirty: true });
        if (PREVIEWED.some((k) => k in patch)) schedulePreview();
      },

      save: async (quiet = false) => {
        const sent = get().post;
        if (!sent) return false;
        try {
          await blogApi(postUrl(sent.id), { method: 'PUT', body: JSON.stringify(sent) });
        } catch (err) {
          if (get().post?.id === sent.id) set({ status: errorMessage(err, 'save failed') });
          return false;
        }
        // Edits made while the save ran are not stored yet: they keep the post unsaved.
        if (get().post === sent) set({ dirty: false });
        if (!quiet && get().post?.id === sent.id) set({ status: 'saved' });
        void get().loadList();
        return true;
      },

      publish: async (wanted) => {
        // A failed save has already said why in the status; the post goes live (or off) as last stored.
        await get().save(true);
        const post = get().post;
        if (!post) return;
        try {
          await blogApi(`${postUrl(post.id)}/publish`, { method: 'POST', body: JSON.stringify({ publish: wanted }) });
        } catch {
          return;
        }
        const now = get().post;
        if (now?.id === post.id) {
          set({ post: { ...now, published: wanted }, status: wanted ? `live at /blog/${post.slug}/` : 'unpublished' });
        }
        void get().loadList();
      },

      remove: async () => {
        const post = get().post;
        if (!post) return;
        if (!(await askConfirm('Delete this post?', `“${post.title}” — this can't be undone.`))) return;
        try {
          await blogApi(postUrl(post.id), { method: 'DELETE' });
        } catch {
          return;
        }
        if (get().post?.id === post.id) set({ post: null, dirty: false, status: '' });
        void get().loadList();
      },

      leave: () => {
        if (get().dirty && !window.confirm('Discard unsaved changes?')) return;
        clearTimeout(timer);
        set({ post: null, dirty: false, status: '' });
      },

      upload: async (file) => {
        try {
          const reply = await blogApi<{ url: string }>('/api/admin/blog/images', {
            method: 'POST',
            body: JSON.stringify({ filename: file.name, mime: file.type, dataBase64: await readBase64(file) }),
          });
          return reply.url;
        } catch (err) {
          await tell('Upload failed', errorMessage(err, 'failed'));
          return null;
        }
      },

      dispose: () => clearTimeout(timer),
    };
  });
}

export type BlogStudioStore = ReturnType<typeof createBlogStudio>;
