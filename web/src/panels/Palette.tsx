import './panels.css';
import { useMemo, useRef, useSyncExternalStore } from 'react';
import { ICON_GROUPS, iconsVersion, searchIcons, subscribeIcons } from '../catalog';
import { modKeyHint } from '../shared/keyHint';
import { useUi } from '../store/useUi';
import { IconPacksSection } from './IconPacksSection';
import { PaletteItem } from './PaletteItem';
import { useDrawnSections } from './paletteArt';
import { StructureSection } from './StructureSection';

export function matchHeading(count: number): string {
  return `${count} ${count === 1 ? 'match' : 'matches'}`;
}

/** The left-hand component palette: structure, icon packs and the catalogue, or search results. */
export function Palette() {
  const search = useUi((s) => s.search);
  const version = useSyncExternalStore(subscribeIcons, iconsVersion);
  const query = search.trim();
  // The catalogue changes in place, so its change counter is what invalidates the results.
  const results = useMemo(() => (query ? searchIcons(query) : null), [query, version]);
  const palette = useRef<HTMLDivElement>(null);
  const drawn = useDrawnSections(palette);

  return (
    <div className="palette" ref={palette}>
      <div className="pal-search">
        <input
          id="palette-search"
          type="text"
          placeholder="search anything… redis, kafka, stripe"
          spellCheck={false}
          value={search}
          onChange={(e) => useUi.getState().setSearch(e.target.value)}
          onKeyDown={(e) => {
            if (e.key !== 'Escape') return;
            useUi.getState().setSearch('');
            e.currentTarget.blur();
          }}
        />
        <kbd>{modKeyHint('K')}</kbd>
      </div>
      {results ? (
        <section className="pal-section">
          <h4>{matchHeading(results.length)}</h4>
          <div className="pal-grid">
            {results.map((icon) => (
              <PaletteItem key={icon.key} icon={icon} />
            ))}
          </div>
          {results.length === 0 && <p className="pal-empty">nothing — try a broader word, e.g. “queue”</p>}
        </section>
      ) : (
        <>
          <StructureSection />
          <IconPacksSection />
          {ICON_GROUPS.map((g, i) => (
            <section key={g.name} className="pal-section pal-catalogue">
              <h4>{g.name}</h4>
              <div className="pal-grid">
                {g.icons.map((icon) => (
                  <PaletteItem key={icon.key} icon={icon} art={i < drawn} />
                ))}
              </div>
            </section>
          ))}
        </>
      )}
    </div>
  );
}
