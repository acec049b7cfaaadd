import { useEffect, useRef, useState } from 'react';
import { createBlogStudio, type BlogPost, type BlogStudioStore } from './blogStudio';
import { formatSelection, imageMarkdown } from './markdownFormat';
import { MarkdownToolbar } from './MarkdownToolbar';
import './blog.css';

function PostList({ studio }: { studio: BlogStudioStore }) {
  const posts = studio((s) => s.posts);
  return (
    <div className="ad-card">
      <div className="ad-card-head">
        <h3>Posts</h3>
        <button type="button" className="btn btn-accent" onClick={() => void studio.getState().create()}>
          ＋ New post
        </button>
      </div>
      <div className="ad-table-wrap">
        <table className="ad-table ad-clickable">
          <thead>
            <tr>
              <th>Title</th>
              <th>Status</th>
              <th>Views</th>
              <th>Updated</th>
              <th>Published</th>
            </tr>
          </thead>
          <tbody>
            {posts.length === 0 ? (
              <tr>
                <td colSpan={5} className="ad-empty">
                  no posts yet — write the first one
                </td>
              </tr>
            ) : (
              posts.map((p) => (
                <tr key={p.id} onClick={() => void studio.getState().open(p.id)}>
                  <td>
                    <div className="bl-title">{p.title}</div>
                    <div className="ad-dim">/blog/{p.slug}/</div>
                  </td>
                  <td>{p.published ? <span className="bl-live">live</span> : <span className="bl-draft">draft</span>}</td>
                  <td>{(p.views ?? 0).toLocaleString()}</td>
                  <td>{(p.updated_at ?? '').slice(0, 10)}</td>
                  <td>{p.published_at ? p.published_at.slice(0, 10) : '—'}</td>
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}

function CoverPicker({ studio, post }: { studio: BlogStudioStore; post: BlogPost }) {
  const pool = studio((s) => s.pool);
  const pick = (cover: string) => studio.getState().edit({ cover });
  return (
    <div className="bl-covers">
      <span className="bl-label">cover art</span>
      <button type="button" className={post.cover === '' ? 'bl-cover bl-cover-auto bl-cover-on' : 'bl-cover bl-cover-auto'} title="auto — picked from the pool by the post's slug" onClick={() => pick('')}>
        auto
      </button>
      {Object.entries(pool).map(([name, svg]) => (
        <button
          key={name}
          type="button"
          className={post.cover === name ? 'bl-cover bl-cover-on' : 'bl-cover'}
          title={name}
          onClick={() => pick(name)}
          // Sanitised SVG from the server's pool.
          dangerouslySetInnerHTML={{ __html: svg }}
        />
      ))}
    </div>
  );
}

function PostEditor({ studio, post }: { studio: BlogStudioStore; post: BlogPost }) {
  const { dirty, status, previewHtml, previewCover } = studio();
  const area = useRef<HTMLTextAreaElement>(null);
  const picker = useRef<HTMLInputElement>(null);
  const edit = (patch: Partial<BlogPost>) => studio.getState().edit(patch);

  const applyFormat = (transform: (s: string) => string, block = false) => {
    const el = area.current;
    const current = studio.getState().post;
    if (!el || !current) return;
    const out = formatSelection(current.content_md, el.selectionStart, el.selectionEnd, transform, block);
    edit({ content_md: out.text });
    requestAnimationFrame(() => {
      el.focus();
      el.setSelectionRange(out.caret, out.caret);
    });
  };

  const insertImage = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Cleared at once, so the same file can be chosen again.
    input.value = '';
    if (!file) return;
    const url = await studio.getState().upload(file);
    if (url) applyFormat(() => imageMarkdown(file.name, url), true);
  };

  const onKey = (e: React.KeyboardEvent<HTMLTextAreaElement>) => {
    // The markdown area's keys are its own: the page's shortcuts never see them.
    e.stopPropagation();
    if ((e.metaKey || e.ctrlKey) && e.key.toLowerCase() === 's') {
      e.preventDefault();
      void studio.getState().save();
    }
  };

  return (
    <div className="bl-editor">
      <div className="ad-card bl-bar">
        <button type="button" className="btn" onClick={() => studio.getState().leave()}>
          ← Posts
        </button>
        {post.published ? <span className="bl-live">live</span> : <span className="bl-draft">draft</span>}
        {status !== '' && <span className="bl-status">{status}</span>}
        <span className="home-spacer" />
        <button type="button" className="btn" disabled={!dirty} onClick={() => void studio.getState().save()}>
          {dirty ? 'Save' : 'Saved'}
        </button>
        {post.published ? (
          <>
            <a className="btn" href={`/blog/${encodeURIComponent(post.slug)}/`} target="_blank" rel="noreferrer noopener">
              View live
            </a>
            <button type="button" className="btn" onClick={() => void studio.getState().publish(false)}>
              Unpublish
            </button>
          </>
        ) : (
          <button type="button" className="btn btn-accent" onClick={() => void studio.getState().publish(true)}>
            Publish
          </button>
        )}
        <button type="button" className="btn btn-danger" onClick={() => void studio.getState().remove()}>
          Delete
        </button>
      </div>

      <div className="ad-card bl-meta">
        <input className="bl-title-field" placeholder="Post title" spellCheck value={post.title} onChange={(e) => edit({ title: e.target.value })} />
        <div className="bl-fields">
          <label>
            slug
            <input className="ad-field" spellCheck={false} value={post.slug} onChange={(e) => edit({ slug: e.target.value })} />
          </label>
          <label>
            tags
            <input className="ad-field" placeholder="react, debugging" spellCheck={false} value={post.tags} onChange={(e) => edit({ tags: e.target.value })} />
          </label>
          <label>
            author
            <input className="ad-field" value={post.author} onChange={(e) => edit({ author: e.target.value })} />
          </label>
        </div>
        <input
          className="ad-field bl-description"
          placeholder="One-sentence description — shows in Google and on the card"
          spellCheck
          value={post.description}
          onChange={(e) => edit({ description: e.target.value })}
        />
        <CoverPicker studio={studio} post={post} />
      </div>

      <div className="bl-split">
        <div className="bl-write">
          <MarkdownToolbar onFormat={applyFormat}>
            <button type="button" className="btn btn-mini" title="insert image" onClick={() => picker.current?.click()}>
              ⬚ image
            </button>
            <input ref={picker} type="file" accept="image/*" hidden aria-label="image file" onChange={(e) => void insertImage(e.currentTarget)} />
          </MarkdownToolbar>
          <textarea
            ref={area}
            className="bl-md"
            placeholder="Write in markdown — or ask the AI to draft this post and edit it here."
            spellCheck
            value={post.content_md}
            onChange={(e) => edit({ content_md: e.target.value })}
            onKeyDown={onKey}
            onKeyUp={(e) => e.stopPropagation()}
          />
        </div>
        <div className="bl-preview">
          <div className="bl-label">preview — exactly as it publishes</div>
          {/* Sanitised markup: the server's cover and rendered body. */}
          <div className="bl-preview-cover" dangerouslySetInnerHTML={{ __html: previewCover }} />
          <h1 className="bl-preview-title">{post.title}</h1>
          <div className="bl-body bl-preview-body" dangerouslySetInnerHTML={{ __html: previewHtml }} />
        </div>
      </div>
    </div>
  );
}

export function BlogStudio() {
  const [studio] = useState(createBlogStudio);
  const post = studio((s) => s.post);
  useEffect(() => {
    void studio.getState().loadList();
    return () => studio.getState().dispose();
  }, [studio]);
  return post ? <PostEditor studio={studio} post={post} /> : <PostList studio={studio} />;
}
