import { createElement, useEffect, useSyncExternalStore, type ComponentType } from 'react';
import { loadOnce } from './loadOnce';
import { FaultBoundary, type PartFault } from './FaultBoundary';

/**
 * A view whose module is loaded on first need: until it is, its stand-in draws nothing; once it is, the
 * view is drawn inside its own fault boundary, so a fault in it never takes the page down.
 */
export interface LazyView<P extends object> {
  /** Draws the view once its module is loaded; mounting it starts the load. */
  readonly View: ComponentType<P>;
  /** Starts the load, once; a failed load is tried again on the next call. */
  load(): Promise<ComponentType<P>>;
  /** The loaded view, or null while its module is not loaded. */
  loaded(): ComponentType<P> | null;
  /** Calls `listener` when the view has loaded. */
  subscribe(listener: () => void): () => void;
}

export function lazyView<P extends object>(loadModule: () => Promise<ComponentType<P>>, fault: PartFault): LazyView<P> {
  let view: ComponentType<P> | null = null;
  const listeners = new Set<() => void>();

  const load = loadOnce(() =>
    loadModule().then((loadedView) => {
      view = loadedView;
      for (const listener of [...listeners]) listener();
      return loadedView;
    }),
  );
  const loaded = () => view;
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => void listeners.delete(listener);
  };

  function View(props: P) {
    const Loaded = useSyncExternalStore(subscribe, loaded);
    useEffect(() => {
      if (!loaded()) void load().catch(() => undefined);
    }, []);
    return Loaded ? createElement(FaultBoundary, fault, createElement(Loaded, props)) : null;
  }

  return { View, load, loaded, subscribe };
}
