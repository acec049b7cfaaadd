/** The product's three-node mark, white on the accent badge. */
export function ProductGlyph({ size = 16 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true">
      <path d="M8 3 3.2 12.2h9.6z" fill="none" stroke="#fff" strokeWidth="1.4" strokeLinejoin="round" opacity="0.75" />
      <circle cx="8" cy="3" r="2.1" fill="#fff" />
      <circle cx="3.2" cy="12.2" r="2.1" fill="#fff" />
      <circle cx="12.8" cy="12.2" r="2.1" fill="#fff" />
    </svg>
  );
}
