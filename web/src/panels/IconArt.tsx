import { iconViewBox, type Icon } from '../catalog';

/**
 * A catalogue icon as a small inline picture: pack artwork in its own view box, built-in line art as
 * an unfilled outline in the current colour. The markup is always a bundled catalogue constant.
 */
export function IconArt({ icon, size = 22 }: { icon: Icon; size?: number }) {
  if (icon.full) {
    return <svg width={size} height={size} viewBox={iconViewBox(icon)} aria-hidden dangerouslySetInnerHTML={{ __html: icon.svg }} />;
  }
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.6}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden
      dangerouslySetInnerHTML={{ __html: icon.svg }}
    />
  );
}
