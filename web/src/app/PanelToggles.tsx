import { useUi } from '../store/useUi';

function Chevron({ pointsLeft }: { pointsLeft: boolean }) {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
      <path
        d={pointsLeft ? 'M6.5 1.5 3 5l3.5 3.5' : 'M3.5 1.5 7 5 3.5 8.5'}
        fill="none"
        stroke="currentColor"
        strokeWidth="1.5"
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </svg>
  );
}

/** The two tabs at the stage's edges that show and hide the side panels. */
export function PanelToggles() {
  const paletteOpen = useUi((s) => s.paletteOpen);
  const inspectorOpen = useUi((s) => s.inspectorOpen);
  return (
    <>
      <button
        className="panel-toggle panel-toggle-left"
        title={`${paletteOpen ? 'hide' : 'show'} components  [`}
        aria-label="toggle component palette"
        onClick={() => useUi.getState().togglePalette()}
      >
        <Chevron pointsLeft={paletteOpen} />
      </button>
      <button
        className="panel-toggle panel-toggle-right"
        title={`${inspectorOpen ? 'hide' : 'show'} properties  ]`}
        aria-label="toggle properties panel"
        onClick={() => useUi.getState().toggleInspector()}
      >
        <Chevron pointsLeft={!inspectorOpen} />
      </button>
    </>
  );
}
