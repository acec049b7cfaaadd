import { useEffect, useState, useSyncExternalStore } from 'react';
import { iconViewBox, type Icon } from '../icon';
import { PACK_LOADERS } from '../iconPacks';
import { EDGE_PATTERNS, NODE_PATTERNS, type PatternDef } from '../patterns';
import { ICON_GROUPS, iconsVersion, registerPack, subscribeIcons } from '../registry';

// Review page for the artwork: every icon at node size and palette size, every pattern glyph at
// inspector size and chip size. Registers the packs directly, so it stores and reports nothing.

const css = `
  body { margin: 0; font: 12px/1.3 system-ui, sans-serif; background: #f6f7f9; color: #1f2430; }
  main { padding: 16px 20px; }
  h1 { font-size: 16px; margin: 0 0 8px; }
  h2 { font-size: 13px; margin: 14px 0 6px; color: #4a5263; }
  .grid { display: grid; grid-template-columns: repeat(auto-fill, 104px); gap: 6px; }
  .grid.wide { grid-template-columns: repeat(auto-fill, 150px); }
  .cell { background: #fff; border: 1px solid #dde1e8; border-radius: 8px; padding: 6px 4px; text-align: center; }
  .cell .row { display: flex; align-items: center; justify-content: center; gap: 8px; height: 40px; color: #2b3445; }
  .cell .key { font: 10px ui-monospace, monospace; color: #7a8294; margin-top: 3px; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
  .cell .label { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
  .pat .row { flex-direction: column; height: 62px; gap: 4px; }
  .chip { white-space: nowrap; display: inline-flex; align-items: center; gap: 3px; height: 20px; padding: 0 8px 0 5px; border-radius: 10px; background: #e9edf5; font-size: 10px; }
  .dark { background: #161b22; color: #c9d1d9; border-color: #30363d; }
  .dark .row { color: #c9d1d9; }
`;

function Outline({ svg, size, width = 1.6 }: { svg: string; size: number; width?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24">
      <g
        fill="none"
        stroke="currentColor"
        strokeWidth={width}
        strokeLinecap="round"
        strokeLinejoin="round"
        dangerouslySetInnerHTML={{ __html: svg }}
      />
    </svg>
  );
}

function IconArt({ icon, size }: { icon: Icon; size: number }) {
  if (icon.full) {
    return <svg width={size} height={size} viewBox={iconViewBox(icon)} dangerouslySetInnerHTML={{ __html: icon.svg }} />;
  }
  return <Outline svg={icon.svg} size={size} />;
}

function IconCell({ icon, dark }: { icon: Icon; dark?: boolean }) {
  return (
    <div className={dark ? 'cell dark' : 'cell'} title={icon.syn.join(', ')}>
      <div className="row">
        <IconArt icon={icon} size={36} />
        <IconArt icon={icon} size={22} />
      </div>
      <div className="label">{icon.label}</div>
      <div className="key">{icon.key}</div>
    </div>
  );
}

function PatternCell({ pattern }: { pattern: PatternDef }) {
  return (
    <div className="cell pat" title={pattern.hint}>
      <div className="row">
        <Outline svg={pattern.svg} size={32} />
        <span className="chip">
          <Outline svg={pattern.svg} size={14} width={2.2} />
          {pattern.label}
        </span>
      </div>
      <div className="label">{pattern.label}</div>
      <div className="key">{pattern.key}</div>
    </div>
  );
}

export function Gallery() {
  useSyncExternalStore(subscribeIcons, iconsVersion);
  const [failed, setFailed] = useState<string[]>([]);
  useEffect(() => {
    // Registered in palette order, whatever order the chunks arrive in.
    const loads = Object.entries(PACK_LOADERS).map(([id, load]) =>
      load().catch(() => {
        setFailed((f) => [...f, id]);
        return undefined;
      }),
    );
    void Promise.all(loads).then((mods) => mods.forEach((mod) => mod && registerPack(mod.PACK)));
  }, []);
  const total = ICON_GROUPS.reduce((n, g) => n + g.icons.length, 0);
  return (
    <main>
      <style>{css}</style>
      <h1>
        Icon gallery · {total} icons in {ICON_GROUPS.length} groups
        {failed.length > 0 && ` · failed to load: ${failed.join(', ')}`}
      </h1>
      {ICON_GROUPS.map((group) => (
        <section key={group.name}>
          <h2>
            {group.name} ({group.icons.length})
          </h2>
          <div className="grid">
            {group.icons.map((icon) => (
              <IconCell key={icon.key} icon={icon} />
            ))}
          </div>
        </section>
      ))}
      <h2>Edge patterns ({EDGE_PATTERNS.length})</h2>
      <div className="grid wide">
        {EDGE_PATTERNS.map((p) => (
          <PatternCell key={p.key} pattern={p} />
        ))}
      </div>
      <h2>Node patterns ({NODE_PATTERNS.length})</h2>
      <div className="grid wide">
        {NODE_PATTERNS.map((p) => (
          <PatternCell key={p.key} pattern={p} />
        ))}
      </div>
      <h2>On a dark background</h2>
      <div className="grid">
        {ICON_GROUPS.slice(0, 3).flatMap((g) => g.icons.slice(0, 4)).map((icon) => (
          <IconCell key={icon.key} icon={icon} dark />
        ))}
      </div>
    </main>
  );
}
