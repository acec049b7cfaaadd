import type { Document } from '@vantrel/document';
import { presentMulti, recordOf } from '../store/useDoc';
import type { MultiSelection, SelectionRef } from '../store/useDoc';

export type InspectorRoute =
  | { kind: 'lab' }
  | { kind: 'advisor' }
  | { kind: 'multi' }
  | { kind: 'diff' }
  | { kind: 'node'; id: string }
  | { kind: 'edge'; id: string }
  | { kind: 'text'; id: string }
  | { kind: 'box'; id: string }
  | { kind: 'document' };

export interface RouteInput {
  labOpen: boolean;
  advisorOpen: boolean;
  multi: MultiSelection | null;
  diffActive: boolean;
  selection: SelectionRef | null;
  doc: Document;
}

/**
 * What the inspector shows, first match wins. A selected node, note or box that no longer exists
 * (removed by a collaborator) falls back to the document sheet; a vanished edge keeps its route and
 * its form draws nothing.
 */
export function inspectorRoute({ labOpen, advisorOpen, multi, diffActive, selection, doc }: RouteInput): InspectorRoute {
  if (labOpen) return { kind: 'lab' };
  if (advisorOpen) return { kind: 'advisor' };
  // A multi-selection whose every id is gone (removed by a collaborator) is no selection at all.
  if (presentMulti(doc, multi)) return { kind: 'multi' };
  if (diffActive) return { kind: 'diff' };
  if (!selection) return { kind: 'document' };
  const { kind, id } = selection;
  if (kind === 'edge') return { kind, id };
  const map: Readonly<Record<string, unknown>> | undefined =
    kind === 'node' ? doc.nodes : kind === 'text' ? doc.texts : doc.boxes;
  return recordOf(map, id) ? { kind, id } : { kind: 'document' };
}
