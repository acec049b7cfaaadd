import { useState } from 'react';
import { ICON_PACKS, disablePack, enablePack, isPackEnabled } from '../catalog';

/**
 * The cloud icon pack switches. Re-rendered by the palette whenever the catalogue changes; the only
 * state kept here is the one pack shown as loading.
 */
export function IconPacksSection() {
  const [loading, setLoading] = useState<string | null>(null);
  const toggle = (id: string) => {
    if (isPackEnabled(id)) {
      disablePack(id);
      return;
    }
    setLoading(id);
    // A pack that fails to load simply stays off; the mark is one slot, cleared by whichever load ends.
    enablePack(id)
      .catch(() => undefined)
      .finally(() => setLoading(null));
  };
  return (
    <section className="pal-section">
      <h4>Cloud icon packs</h4>
      <div className="pack-row">
        {ICON_PACKS.map((p) => {
          const on = isPackEnabled(p.id);
          const busy = loading === p.id;
          return (
            <button
              key={p.id}
              type="button"
              className={on ? 'pack-chip pack-chip-on' : 'pack-chip'}
              title={on ? `disable the ${p.name} icons` : `load the ${p.name} icons`}
              disabled={busy}
              onClick={() => toggle(p.id)}
            >
              {busy ? '…' : on ? `✓ ${p.name}` : `＋ ${p.name}`}
            </button>
          );
        })}
      </div>
      <p className="pal-hint">
        loaded only when enabled — vendor components behave as their generic kind in simulation &amp; risk checks (SQS = a queue).
      </p>
    </section>
  );
}
