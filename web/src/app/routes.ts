export type Route =
  | { kind: 'share'; id: string }
  | { kind: 'template'; slug: string }
  | { kind: 'room'; id: string }
  | { kind: 'default' };

const SHARE_PATH = /^\/s\/([A-Za-z0-9_-]+)$/;
const TEMPLATE_SLUG = /^[a-z0-9-]+$/;
const ROOM_PATH = /^\/c\/([A-Za-z0-9-]+)$/;

/** The first route that matches the page's address, tried in the order share, template, room, default. */
export function matchRoute(pathname: string, search: string): Route {
  const share = SHARE_PATH.exec(pathname);
  if (share) return { kind: 'share', id: share[1] };
  const slug = new URLSearchParams(search).get('template');
  if (slug !== null && TEMPLATE_SLUG.test(slug)) return { kind: 'template', slug };
  const room = ROOM_PATH.exec(pathname);
  if (room) return { kind: 'room', id: room[1] };
  return { kind: 'default' };
}
