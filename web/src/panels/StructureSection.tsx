import { placeBox, placeNote } from './paletteActions';

/** The two structural items: a container box and a free-text note. */
export function StructureSection() {
  return (
    <section className="pal-section">
      <h4>Structure</h4>
      <div className="pal-grid">
        <button type="button" className="pal-item" title="container box — drop components inside; it drags them along" onClick={() => placeBox()}>
          <svg width={22} height={22} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.6} aria-hidden>
            <rect x={3} y={5} width={18} height={14} rx={3} strokeDasharray="3 2" />
          </svg>
          <span className="pal-label">Box</span>
        </button>
        <button type="button" className="pal-item" title="text note — or double-click anywhere on the canvas" onClick={() => placeNote()}>
          <svg width={22} height={22} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.6} strokeLinecap="round" aria-hidden>
            <path d="M6 6h12M12 6v13" />
          </svg>
          <span className="pal-label">Note</span>
        </button>
      </div>
    </section>
  );
}
