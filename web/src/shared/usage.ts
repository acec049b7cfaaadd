import { phCapture } from './analytics';

export type UsageMeta = Record<string, unknown>;

/** The body of POST "/api/track". */
export interface UsageEvent {
  name: string;
  meta?: UsageMeta;
}

/** Records a usage event; never throws and never delays the caller. */
export function track(name: string, meta?: UsageMeta): void {
  phCapture(name, meta);
  const body: UsageEvent = meta === undefined ? { name } : { name, meta };
  try {
    void fetch('/api/track', {
      method: 'POST',
      credentials: 'same-origin',
      headers: { 'Content-Type': 'application/json' },
      keepalive: true,
      body: JSON.stringify(body),
    }).catch(() => undefined);
  } catch {
    // No fetch, or a body the browser refuses: usage events are best-effort.
  }
}

export function onceKey(name: string, suffix?: string): string {
  return suffix === undefined || suffix === '' ? `vn-evt-${name}` : `vn-evt-${name}-${suffix}`;
}

/** Sends an event at most once per browser-tab session for its name and optional suffix. */
export function trackOnce(name: string, meta?: UsageMeta, suffix?: string): void {
  const key = onceKey(name, suffix);
  try {
    if (sessionStorage.getItem(key) !== null) return;
    sessionStorage.setItem(key, '1');
  } catch {
    // Without session storage the event goes out every time.
  }
  track(name, meta);
}
