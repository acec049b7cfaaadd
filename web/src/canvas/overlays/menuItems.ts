/** The context menu's entries for a target: pure, so the cycles and conditions can be checked directly. */
import { mapKeys, type Document, type Edge, type NodeLinks, type ObjColor } from '@vantrel/document';
import type { ContextMenuTarget } from '../../store/useUi';

export const SWATCH_COLORS: (ObjColor | undefined)[] = [undefined, 'blue', 'green', 'amber', 'red', 'purple', 'gray'];

/** Commands the menu runs; each maps to a store action or an editor opening. */
export type MenuCommand =
  | { do: 'copy' }
  | { do: 'cut' }
  | { do: 'rename' }
  | { do: 'duplicateNode' }
  | { do: 'openLink'; url: string }
  | { do: 'patch'; patch: Record<string, unknown> }
  | { do: 'editLabel' }
  | { do: 'duplicateArrow' }
  | { do: 'reverse' }
  | { do: 'editText' }
  | { do: 'toggleCollapse'; collapse: boolean }
  | { do: 'editBoxLabel' }
  | { do: 'paste' }
  | { do: 'addNote' }
  | { do: 'addBox' }
  | { do: 'copyAll' }
  | { do: 'fit' };

export interface MenuEntry {
  label: string;
  cmd: MenuCommand;
}

const ARROWS: Record<string, string> = { one: '→ one-way', both: '↔ both', none: '— none' };
const NEXT_DIR: Record<string, Edge['dir']> = { one: 'both', both: 'none', none: undefined };
const SHAPES = ['orthogonal', 'curved', 'straight'] as const;

/** Only web addresses get an item; anything else (javascript:, file:, blanks) is no link at all. */
export function webLink(v: string | undefined): string | null {
  if (!v) return null;
  try {
    const p = new URL(v).protocol;
    return p === 'http:' || p === 'https:' ? v : null;
  } catch {
    return null;
  }
}

export function itemEntries(doc: Document, target: Exclude<ContextMenuTarget, { kind: 'canvas' }>): MenuEntry[] | null {
  const out: MenuEntry[] = [
    { label: 'Copy', cmd: { do: 'copy' } },
    { label: 'Cut', cmd: { do: 'cut' } },
  ];
  switch (target.kind) {
    case 'node': {
      const n = doc.nodes[target.id];
      if (!n) return null;
      out.push({ label: 'Rename', cmd: { do: 'rename' } }, { label: 'Duplicate', cmd: { do: 'duplicateNode' } });
      for (const [key, v] of Object.entries(n.links ?? {}) as [keyof NodeLinks, string | undefined][]) {
        const url = webLink(v);
        if (url) out.push({ label: `Open ${key} ↗`, cmd: { do: 'openLink', url } });
      }
      out.push(
        n.style === 'dashed'
          ? { label: 'Solid border', cmd: { do: 'patch', patch: { style: undefined } } }
          : { label: 'Dashed border (planned)', cmd: { do: 'patch', patch: { style: 'dashed' } } },
      );
      return out;
    }
    case 'edge': {
      const e = doc.edges[target.id];
      if (!e) return null;
      const dir = e.dir ?? 'one';
      const shape = e.curve ?? 'orthogonal';
      const next = SHAPES[(SHAPES.indexOf(shape) + 1) % SHAPES.length];
      out.push(
        { label: 'Edit label', cmd: { do: 'editLabel' } },
        { label: 'Duplicate arrow', cmd: { do: 'duplicateArrow' } },
        { label: 'Reverse direction ⇆', cmd: { do: 'reverse' } },
        e.animated
          ? { label: 'Stop flow animation', cmd: { do: 'patch', patch: { animated: undefined } } }
          : { label: 'Animate flow', cmd: { do: 'patch', patch: { animated: true } } },
        { label: `Arrowheads: ${ARROWS[dir]}`, cmd: { do: 'patch', patch: { dir: NEXT_DIR[dir] } } },
      );
      if (e.via || (e.points && e.points.length > 0)) {
        out.push({ label: 'Reset route', cmd: { do: 'patch', patch: { via: undefined, points: undefined } } });
      }
      out.push(
        {
          label: `Shape: ${shape} → ${next}`,
          cmd: { do: 'patch', patch: { curve: next === 'orthogonal' ? undefined : next } },
        },
        e.style === 'dashed'
          ? { label: 'Make solid', cmd: { do: 'patch', patch: { style: undefined } } }
          : { label: 'Make dashed (async)', cmd: { do: 'patch', patch: { style: 'dashed' } } },
      );
      return out;
    }
    case 'text': {
      const t = doc.texts?.[target.id];
      if (!t) return null;
      out.push(
        { label: 'Edit text', cmd: { do: 'editText' } },
        t.weight === 'bold'
          ? { label: 'Regular weight', cmd: { do: 'patch', patch: { weight: undefined } } }
          : { label: 'Bold', cmd: { do: 'patch', patch: { weight: 'bold' } } },
      );
      return out;
    }
    case 'box': {
      const b = doc.boxes?.[target.id];
      if (!b) return null;
      out.push(
        b.collapsed
          ? { label: '⊞ Expand group', cmd: { do: 'toggleCollapse', collapse: false } }
          : { label: '⊟ Collapse group', cmd: { do: 'toggleCollapse', collapse: true } },
        { label: 'Edit label', cmd: { do: 'editBoxLabel' } },
        b.style === 'dashed'
          ? { label: 'Solid border', cmd: { do: 'patch', patch: { style: undefined } } }
          : { label: 'Dashed border', cmd: { do: 'patch', patch: { style: 'dashed' } } },
      );
      return out;
    }
  }
}

export function canvasEntries(doc: Document, hasClipboard: boolean): MenuEntry[] {
  const out: MenuEntry[] = [];
  if (hasClipboard) out.push({ label: 'Paste here', cmd: { do: 'paste' } });
  out.push({ label: 'Add note here', cmd: { do: 'addNote' } }, { label: 'Add box here', cmd: { do: 'addBox' } });
  const nodes = mapKeys(doc.nodes).length;
  if (nodes > 0) {
    const count =
      nodes + mapKeys(doc.edges).length + mapKeys(doc.texts ?? {}).length + mapKeys(doc.boxes ?? {}).length;
    out.push({ label: `Copy entire diagram (${count} items)`, cmd: { do: 'copyAll' } });
  }
  out.push({ label: 'Fit view', cmd: { do: 'fit' } });
  return out;
}

/** The colour an item has now, for the swatch shown as on. */
export function itemColor(doc: Document, target: Exclude<ContextMenuTarget, { kind: 'canvas' }>): ObjColor | undefined {
  switch (target.kind) {
    case 'node':
      return doc.nodes[target.id]?.color;
    case 'edge':
      return doc.edges[target.id]?.color;
    case 'text':
      return doc.texts?.[target.id]?.color;
    case 'box':
      return doc.boxes?.[target.id]?.color;
  }
}
