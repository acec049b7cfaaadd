import type { CollabPeer } from '../store/uiTypes';

// Presence: each participant's awareness state carries "user" = {name, color}. Everything in a peer's
// state is outside input: names are capped and shown as text, colours must be plain numbers.

export const NAME_MAX = 40;
export const ANONYMOUS = 'anonymous';

const HSL = /^hsl\(\d{1,3}(?:\.\d{1,4})?(?:, ?| )\d{1,3}(?:\.\d{1,4})?%(?:, ?| )\d{1,3}(?:\.\d{1,4})?%\)$/;
const HEX = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

/** A colour of its own for every name: a hue from the name's code points. */
export function peerColor(name: string): string {
  let h = 0;
  for (const c of name) h = (h * 31 + c.codePointAt(0)!) % 360;
  return `hsl(${h} 70% 55%)`;
}

const cap = (name: string) => [...name].slice(0, NAME_MAX).join('');

/** The local participant's name: trimmed and capped, or "anonymous" when blank or not given. */
export function displayName(name: string | undefined): string {
  const trimmed = cap((name ?? '').trim()).trim();
  return trimmed === '' ? ANONYMOUS : trimmed;
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null;

function peer(state: unknown): CollabPeer {
  const user = isRecord(state) && isRecord(state.user) ? state.user : {};
  const name = typeof user.name === 'string' ? cap(user.name) : ANONYMOUS;
  const color = typeof user.color === 'string' && (HSL.test(user.color) || HEX.test(user.color)) ? user.color : peerColor(name);
  return { name, color };
}

/** The participant list: the local participant first (marked `me`), then the others as the awareness holds them. */
export function peerList(states: Map<number, unknown>, localId: number): CollabPeer[] {
  const mine: CollabPeer = { ...peer(states.get(localId)), me: true };
  const others = [...states].filter(([id]) => id !== localId).map(([, state]) => peer(state));
  return [mine, ...others];
}
