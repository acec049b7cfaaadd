import type { Document, Point, Side } from '@vantrel/document';
import type { ClipboardPayload } from './clipboard';

/** A canvas point p is drawn at p · z + (x, y) in viewport pixels. */
export interface ViewTransform {
  x: number;
  y: number;
  z: number;
}

export type Page = 'landing' | 'home' | 'editor' | 'admin';

export interface PendingConnection {
  from: string;
  side: Side;
  /** Position along the side, 0 to 1. */
  pos?: number;
  mouse: Point;
}

export interface ReconnectDrag {
  edgeId: string;
  end: 'from' | 'to';
  mouse: Point;
}

export interface EditingTarget {
  kind: 'node' | 'text' | 'edgeLabel' | 'boxLabel';
  id: string;
}

export type ContextMenuTarget =
  | { kind: 'node' | 'edge' | 'text' | 'box'; id: string }
  | { kind: 'canvas'; wx: number; wy: number };

export interface ContextMenuState {
  x: number;
  y: number;
  target: ContextMenuTarget;
}

export interface DiffViewState {
  name: string;
  base: Document;
}

export interface CollabPeer {
  name: string;
  color: string;
  me?: true;
}

export interface CollabState {
  on: boolean;
  peers: number;
  status: 'off' | 'connecting' | 'live';
  users?: CollabPeer[];
}

export interface LabNodeStats {
  node: string;
  label: string;
  role: string;
  up: boolean;
  ok: number;
  shed: number;
  down: number;
  downstreamFail: number;
  p95Ms: number;
  ownP95Ms: number;
  slots: number;
  inflight: number;
  queued: number;
  queueMax: number;
}

export interface LabSample {
  t: number;
  okRate: number;
  failRate: number;
  p95: number;
}

export interface LabState {
  open: boolean;
  connected: boolean;
  running: boolean;
  elapsedSec: number;
  /** Keyed by node id in reply order; a Map, since an id may be any string ("__proto__", "constructor"). */
  stats: ReadonlyMap<string, LabNodeStats>;
  rates: ReadonlyMap<string, number>;
  history: LabSample[];
}

export interface TabEntry {
  id: string;
  name: string;
}

export interface HomeClipboard {
  docId: string;
  name: string;
}

export interface ClipboardEntry {
  payload: ClipboardPayload;
  pastes: number;
}
