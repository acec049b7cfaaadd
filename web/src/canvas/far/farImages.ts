/**
 * The pictures the far picture draws from (icon artwork), each loaded once. A drawing that met
 * pictures still loading is drawn again once none is, rather than once per picture: each drawing of a
 * large design's picture takes the page for a while.
 */
const images = new Map<string, HTMLImageElement>();
const waiting = new Set<() => void>();
let loading = 0;

function settled(): void {
  if (--loading > 0) return;
  const calls = [...waiting];
  waiting.clear();
  calls.forEach((c) => c());
}

/** The loaded picture at `src`, 'loading' while it loads (`ready` is called once nothing loads), null if it failed. */
export function farImage(src: string, ready: () => void): HTMLImageElement | 'loading' | null {
  let img = images.get(src);
  if (!img) {
    img = new Image();
    loading++;
    img.onload = settled;
    img.onerror = settled;
    img.src = src;
    images.set(src, img);
  }
  if (img.complete) return img.naturalWidth > 0 ? img : null;
  waiting.add(ready);
  return 'loading';
}
