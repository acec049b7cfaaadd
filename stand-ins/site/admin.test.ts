import { afterEach, describe, expect, test, vi } from 'vitest';
import { resolve } from 'node:path';
import { startSite, type RunningSite, type SiteOptions } from './server';
import { client, signedUp } from './testClient';

vi.setConfig({ testTimeout: 30_000 });

const running: RunningSite[] = [];
afterEach(async () => {
  await Promise.all(running.splice(0).map((s) => s.close()));
});

const BOSS = 'boss@example.com';

async function site(options: SiteOptions = {}) {
  const s = await startSite({ root: __dirname, admins: [BOSS], ...options });
  running.push(s);
  return s;
}

const doc = (id: string, name = 'd', extra: Record<string, unknown> = {}) => ({ docVersion: 1, id, name, nodes: {}, edges: {}, ...extra });

// Every admin route, with a body where it takes one.
const ADMIN_ROUTES: [string, string, unknown?][] = [
  ['GET', '/api/admin/stats?days=30'],
  ['GET', '/api/admin/users'],
  ['POST', '/api/admin/users/some-id/resend-verification', {}],
  ['DELETE', '/api/admin/users/some-id'],
  ['GET', '/api/admin/docs'],
  ['GET', '/api/admin/docs/owner/sample-checkout'],
  ['GET', '/api/admin/audit'],
  ['GET', '/api/admin/newsletter/subscribers'],
  ['POST', '/api/admin/newsletter/send', { subject: 's', heading: 's', intro: '', url: 'https://x.test/blog/a/' }],
  ['GET', '/api/admin/blog/posts'],
  ['POST', '/api/admin/blog/posts', { title: 'x' }],
  ['GET', '/api/admin/blog/posts/p1'],
  ['PUT', '/api/admin/blog/posts/p1', { title: 'x' }],
  ['POST', '/api/admin/blog/posts/p1/publish', { publish: true }],
  ['DELETE', '/api/admin/blog/posts/p1'],
  ['POST', '/api/admin/blog/preview', { md: '# x', slug: 'x', cover: '' }],
  ['POST', '/api/admin/blog/images', { filename: 'a.png', mime: 'image/png', dataBase64: 'iVBORw0KGgo=' }],
  ['GET', '/api/admin/nothing-here'],
];

const PNG = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Buffer.alloc(32, 7)]);

describe('admin API rights', () => {
  test('every admin route answers 401 signed out and 403 to a plain user, as JSON, and changes nothing', async () => {
    const s = await site();
    const boss = await signedUp(s, BOSS);
    const plain = await signedUp(s, 'ann@example.com');
    await boss.call('POST', '/api/admin/blog/posts', { title: 'Kept' });
    const before = (await boss.call('GET', '/api/admin/blog/posts')).json;
    const anon = client(s);
    for (const [method, path, body] of ADMIN_ROUTES) {
      expect(await anon.call(method, path, body), `${method} ${path}`).toMatchObject({ status: 401, json: { error: 'not signed in' } });
      expect(await plain.call(method, path, body), `${method} ${path}`).toMatchObject({ status: 403, json: { error: 'administrators only' } });
    }
    expect((await boss.call('GET', '/api/admin/blog/posts')).json).toEqual(before);
    expect((await boss.call('GET', '/api/admin/users')).json.users).toHaveLength(2);
    // The refused requests left no audit entry; the one create did.
    expect((await boss.call('GET', '/api/admin/audit')).json.audit.map((a: { action: string }) => a.action)).toEqual(['blog.create']);
  });

  test('an administrator cannot be deleted, not even by themselves; a plain user is, with sessions and diagrams', async () => {
    const s = await site({ admins: [BOSS, 'other@example.com'] });
    const boss = await signedUp(s, BOSS);
    await signedUp(s, 'other@example.com');
    const ann = await signedUp(s, 'ann@example.com');
    await ann.call('PUT', '/api/docs/a', { doc: doc('a') });
    const users = (await boss.call('GET', '/api/admin/users')).json.users as { id: string; email: string; isAdmin: boolean; docCount: number }[];
    const id = (email: string) => users.find((u) => u.email === email)!.id;
    expect(users.map((u) => [u.email, u.isAdmin, u.docCount])).toEqual([[BOSS, true, 0], ['other@example.com', true, 0], ['ann@example.com', false, 1]]);

    for (const email of [BOSS, 'other@example.com']) {
      expect(await boss.call('DELETE', `/api/admin/users/${id(email)}`)).toMatchObject({ status: 403, json: { error: 'administrators cannot be deleted' } });
    }
    expect((await boss.call('DELETE', '/api/admin/users/nobody')).status).toBe(404);
    expect((await boss.call('DELETE', `/api/admin/users/${id('ann@example.com')}`)).status).toBe(200);
    expect((await ann.call('GET', '/api/me')).json.user).toBeNull();
    expect((await boss.call('GET', '/api/admin/users')).json.users.map((u: { email: string }) => u.email)).toEqual([BOSS, 'other@example.com']);
    expect((await boss.call('GET', '/api/admin/docs')).json.docs).toEqual([]);
    expect((await boss.call('GET', '/api/admin/audit')).json.audit).toMatchObject([
      { admin_email: BOSS, action: 'user.delete', target: 'ann@example.com', detail: '1 cloud diagram(s)' },
    ]);
  });
});

describe('admin data', () => {
  test('statistics count allowlisted events, sign-ups and diagrams in the window; other windows are refused', async () => {
    const s = await site();
    const boss = await signedUp(s, BOSS);
    const ann = await signedUp(s, 'ann@example.com');
    await ann.call('PUT', '/api/docs/d1', { doc: doc('d1') });
    for (const name of ['landing_view', 'landing_view', 'editor_opened', 'signup', 'not_on_the_list']) await client(s).call('POST', '/api/track', { name });
    await ann.call('POST', '/api/track', { name: 'export', meta: { format: 'png', nested: { x: 1 } } });
    await ann.call('POST', '/api/track', { name: 'ai_review', meta: { provider: 'byok' } });

    const stats = (await boss.call('GET', '/api/admin/stats?days=7')).json;
    expect(stats.window).toBe(7);
    expect(stats.totals).toEqual({ users: 2, verified: 0, active7: 1, docs: 1, shares: 0 });
    // "signup" comes from the accounts, not from the event a client sent.
    expect(Object.fromEntries(stats.eventTotals.map((e: { name: string; count: number }) => [e.name, e.count]))).toEqual({
      landing_view: 2, editor_opened: 1, export: 1, ai_review: 1, signup: 2,
    });
    expect(stats.report).toEqual([
      { day: new Date().toISOString().slice(0, 10), landing_view: 2, editor_opened: 1, export: 1, ai_review: 1, accounts: 2, diagrams: 1 },
    ]);
    expect(stats.exportsByFormat).toEqual([{ k: 'png', count: 1 }]);
    expect(stats.aiByProvider).toEqual([{ k: 'byok', count: 1 }]);
    expect(s.received.some((r) => r.path === '/api/admin/stats?days=7')).toBe(true);
    for (const days of ['0', '400', 'x', '7.5']) expect((await boss.call('GET', `/api/admin/stats?days=${days}`)).status).toBe(400);
  });

  test('cloud diagrams are listed with their seriousness and opened by owner and id, each view audited', async () => {
    const s = await site();
    const boss = await signedUp(s, BOSS);
    const ann = await signedUp(s, 'ann@example.com');
    const bob = await signedUp(s, 'bob@example.com');
    const nodes = Object.fromEntries(Array.from({ length: 6 }, (_, i) => [`n${i}`, { type: 'server', x: 0, y: 0, label: 'n', contract: i === 0 ? { rps: { value: 1, prov: 'assumed' } } : undefined }]));
    await ann.call('PUT', '/api/docs/sample-checkout', { doc: doc('sample-checkout', 'Ann’s', { nodes, flows: { f: {} } }) });
    await bob.call('PUT', '/api/docs/sample-checkout', { doc: doc('sample-checkout', 'Bob’s') });

    const docs = (await boss.call('GET', '/api/admin/docs')).json.docs as { name: string; owner: string; ownerId: string; score: number; signals: object; nodeCount: number }[];
    expect(docs.map((d) => [d.name, d.owner, d.nodeCount, d.score])).toEqual([['Ann’s', 'ann@example.com', 6, 3], ['Bob’s', 'bob@example.com', 0, 0]]);
    expect(docs[0].signals).toEqual({ substantial: true, purposes: false, contracts: true, flows: true, multiDay: false });
    for (const d of docs) {
      expect((await boss.call('GET', `/api/admin/docs/${encodeURIComponent(d.ownerId)}/sample-checkout`)).json.doc.name).toBe(d.name);
    }
    expect((await boss.call('GET', `/api/admin/docs/${docs[0].ownerId}/missing`)).status).toBe(404);
    expect((await boss.call('GET', '/api/admin/audit')).json.audit.map((a: { action: string; target: string }) => [a.action, a.target])).toEqual([
      ['doc.view', 'bob@example.com/sample-checkout'],
      ['doc.view', 'ann@example.com/sample-checkout'],
    ]);
  });

  test('a broadcast goes to the active subscribers and needs a subject and an http(s) address', async () => {
    const s = await site();
    const boss = await signedUp(s, BOSS);
    await s.addSubscriber('a@example.com', 'blog');
    await s.addSubscriber('b@example.com');
    await s.addSubscriber('c@example.com', 'blog', true);
    expect((await boss.call('GET', '/api/admin/newsletter/subscribers')).json.subscribers).toHaveLength(3);
    const send = (body: object) => boss.call('POST', '/api/admin/newsletter/send', body);
    expect((await send({ subject: 'New post', heading: 'New post', intro: 'hi', url: 'https://vantrel.app/blog/x/' })).json).toEqual({ sent: 2, skipped: 0 });
    expect((await send({ subject: ' ', heading: '', intro: '', url: 'https://vantrel.app/blog/x/' })).status).toBe(400);
    expect((await send({ subject: 'x', heading: 'x', intro: '', url: 'javascript:alert(1)' })).status).toBe(400);
    expect((await boss.call('GET', '/api/admin/audit')).json.audit).toMatchObject([{ action: 'newsletter.send', target: 'https://vantrel.app/blog/x/' }]);
  });
});

describe('blog API', () => {
  test('posts are created, saved, published into latest.json, unpublished and deleted, each step audited', async () => {
    const s = await site();
    const boss = await signedUp(s, BOSS);
    const { id } = (await boss.call('POST', '/api/admin/blog/posts', { title: 'Designing a Rate Limiter!' })).json;
    const post = (await boss.call('GET', `/api/admin/blog/posts/${id}`)).json.post;
    expect(post).toMatchObject({ title: 'Designing a Rate Limiter!', slug: 'designing-a-rate-limiter', published: false, cover: '' });
    expect((await boss.call('POST', '/api/admin/blog/posts', { title: '  ' })).status).toBe(400);

    const put = (changes: object) => boss.call('PUT', `/api/admin/blog/posts/${id}`, { ...post, ...changes });
    expect((await put({ description: 'Tokens.', cover: 'waves', content_md: '# Hi' })).status).toBe(200);
    expect((await put({ slug: '../etc' })).status).toBe(400);
    expect((await put({ cover: 'no-such-cover' })).status).toBe(400);
    const { id: other } = (await boss.call('POST', '/api/admin/blog/posts', { title: 'Other' })).json;
    expect((await boss.call('PUT', `/api/admin/blog/posts/${other}`, { slug: 'designing-a-rate-limiter' })).status).toBe(409);

    expect((await client(s).call('GET', '/blog/latest.json')).json).toEqual({ posts: [] });
    expect((await boss.call('POST', `/api/admin/blog/posts/${id}/publish`, { publish: true })).status).toBe(200);
    const latest = (await client(s).call('GET', '/blog/latest.json')).json.posts;
    expect(latest).toEqual([{ slug: 'designing-a-rate-limiter', title: 'Designing a Rate Limiter!', description: 'Tokens.', cover: expect.stringContaining('<svg') }]);
    const styles = (await boss.call('POST', '/api/admin/blog/preview', { md: '', slug: 'x', cover: 'waves' })).json;
    expect(latest[0].cover).toBe(styles.styles.waves);
    expect(styles.cover).toBe(styles.styles.waves);

    const saved = (await boss.call('GET', `/api/admin/blog/posts/${id}`)).json.post;
    expect(saved.published_at).toEqual(expect.any(String));
    await boss.call('POST', `/api/admin/blog/posts/${id}/publish`, { publish: false });
    expect((await client(s).call('GET', '/blog/latest.json')).json.posts).toEqual([]);
    expect((await boss.call('DELETE', `/api/admin/blog/posts/${id}`)).status).toBe(200);
    expect((await boss.call('GET', `/api/admin/blog/posts/${id}`)).status).toBe(404);
    expect((await boss.call('GET', '/api/admin/audit')).json.audit.map((a: { action: string }) => a.action).reverse()).toEqual([
      'blog.create', 'blog.save', 'blog.create', 'blog.publish', 'blog.unpublish', 'blog.delete',
    ]);
  });

  test.each([
    ['headings, emphasis, code and links', '## Why\n\nA **bold** and *soft* `x<y` [link](https://a.test)', '<h2>Why</h2>\n<p>A <strong>bold</strong> and <em>soft</em> <code>x&lt;y</code> <a href="https://a.test">link</a></p>'],
    ['a fenced block, escaped', '```ts\nconst a = <b>;\n```', '<pre><code class="language-ts">const a = &lt;b&gt;;</code></pre>'],
    ['a quote, a list and a rule', '> said\n\n- one\n- two\n\n---', '<blockquote><p>said</p></blockquote>\n<ul><li>one</li><li>two</li></ul>\n<hr>'],
    ['an image', '![Diagram](/blog/images/a.png)', '<p><img src="/blog/images/a.png" alt="Diagram"></p>'],
    ['raw HTML blocks, passed through for the page to sanitise', '<div class="x">hi</div>', '<div class="x">hi</div>'],
  ])('the preview renders %s', async (_, md, html) => {
    const s = await site();
    const boss = await signedUp(s, BOSS);
    expect((await boss.call('POST', '/api/admin/blog/preview', { md, slug: 'a', cover: '' })).json.html).toBe(html);
  });

  test('images are typed from their bytes, stored under server-chosen names and served with nosniff and a sandbox', async () => {
    const s = await site();
    const boss = await signedUp(s, BOSS);
    const upload = (bytes: Buffer, filename = 'Diagram.PNG', mime = 'image/png') =>
      boss.call('POST', '/api/admin/blog/images', { filename, mime, dataBase64: bytes.toString('base64') });

    const ok = await upload(PNG, '../../evil.html', 'text/html');
    expect(ok.status).toBe(200);
    expect(ok.json.url).toMatch(/^\/blog\/images\/[0-9a-f]{32}\.png$/);
    const served = await fetch(s.url + ok.json.url);
    expect(served.headers.get('content-type')).toBe('image/png');
    expect(served.headers.get('x-content-type-options')).toBe('nosniff');
    expect(served.headers.get('content-security-policy')).toBe('sandbox');
    expect(Buffer.from(await served.arrayBuffer()).equals(PNG)).toBe(true);

    const svg = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"/>');
    expect(await upload(svg, 'pic.png', 'image/png')).toMatchObject({ status: 415, json: { error: 'only PNG, JPEG, GIF and WebP images are accepted' } });
    expect((await upload(Buffer.concat([PNG, Buffer.alloc(2 << 20)]))).status).toBe(413);
    expect((await upload(Buffer.alloc(0))).status).toBe(400);
    for (const path of ['/blog/images/site.json', '/blog/images/0123.png', `/blog/images/${'0'.repeat(32)}.png`]) {
      expect((await fetch(s.url + path)).status, path).toBe(404);
    }
  });

  test('featured.json holds one template of each of the first three categories with its cover', async () => {
    const s = await site({ root: resolve(__dirname, '../../web/public') });
    const featured = (await client(s).call('GET', '/templates/featured.json')).json.templates;
    expect(featured.map((t: { slug: string }) => t.slug)).toHaveLength(3);
    for (const t of featured) {
      expect(t).toEqual({ slug: expect.stringMatching(/^[a-z0-9-]+$/), title: expect.any(String), description: expect.any(String), svg: expect.stringContaining('<svg') });
    }
    const empty = await site();
    expect((await client(empty).call('GET', '/templates/featured.json')).json).toEqual({ templates: [] });
  });
});
