import { useEffect, useState, useSyncExternalStore } from 'react';
import type { LazyView } from '../shared/lazyView';

const noSubscription = () => () => undefined;

/**
 * The page to draw: the asked-for page once its module has loaded (a page without a lazy view at once),
 * until then the page drawn before it, so a page switch never shows a blank frame; null before any.
 */
export function useShownPage<P extends string>(page: P, views: Partial<Record<P, LazyView<object>>>): P | null {
  const view = views[page];
  const ready = useSyncExternalStore(view?.subscribe ?? noSubscription, () => !view || view.loaded() !== null);
  const [drawn, setDrawn] = useState<P | null>(ready ? page : null);
  if (ready && drawn !== page) setDrawn(page);
  useEffect(() => {
    if (!ready) void view?.load().catch(() => undefined);
  }, [ready, view]);
  return ready ? page : drawn;
}
