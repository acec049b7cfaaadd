import { create } from 'zustand';
import { DocumentSchema, type Document } from '@vantrel/document';
import { askConfirm } from '../../shared/prompt';
import { track } from '../../shared/usage';
import { startPacksFor } from '../../catalog';
import { getDoc, saveDoc, setLastOpened } from '../../library';
import { useDoc } from '../../store/useDoc';
import { useUi, type TabEntry } from '../../store/useUi';
import type { Approach } from './copilotSchemas';
import type { CopilotMessage, PendingProposal } from './copilotTypes';
import { loadCopilotChat, removeCopilotChat, saveCopilotChat } from './copilotChat';
import { turnReachable, turnUndoable, type KeptTurn } from './keptTurns';

export type { CopilotMessage, PendingProposal } from './copilotTypes';

/** Loads the copilot's requests on the first one (and after the first frame, to have them ready). */
export const loadCopilotRequests = () => import('./copilotRequests');

const HISTORY_KEPT = 6;
export const PROPOSAL_DIFF_NAME = 'AI proposal';
export const NOTHING_MATCHED = "the model's changes didn't reference anything on this canvas — try rephrasing.";
export const CHANGED_MEANWHILE = 'the diagram changed while the copilot was working — nothing was applied. Ask again.';
export const INVALID_PROPOSAL = "the model's changes would leave the diagram unreadable — nothing was applied.";
export const PROPOSAL_NOT_OPEN = "the proposal's diagram isn't open any more — switch back to it to discard.";

export interface CopilotState {
  open: boolean;
  busy: boolean;
  messages: CopilotMessage[];
  history: string[];
  pending: PendingProposal | null;
  /** The proposals kept in this page, for their bubbles' undo hint (never restored). */
  kept: KeptTurn[];

  toggle(): void;
  setOpen(open: boolean): void;
  clear(): void;
  send(text: string): Promise<void>;
  toggleApproach(at: number, approachId: string): void;
  buildSelected(at: number): Promise<void>;
  keep(at: number): void;
  discard(at: number): Promise<void>;
  /** Opens a document the copilot built (the "built" message's tab buttons). */
  openBuilt(tab: TabEntry): Promise<void>;
}

const failureText = (e: unknown, fallback: string) => (e instanceof Error && e.message !== '' ? e.message : fallback);

/** Approaches keep the model's ids unless one is empty or repeated; those get a unique positional id. */
export function withUniqueIds(approaches: Approach[]): Approach[] {
  const used = new Set<string>();
  return approaches.map((a, i) => {
    let id = a.id;
    if (id === '' || used.has(id)) {
      id = `approach-${i + 1}`;
      for (let n = 2; used.has(id); n++) id = `approach-${i + 1}-${n}`;
    }
    used.add(id);
    return id === a.id ? a : { ...a, id };
  });
}

const restored = loadCopilotChat();

export const useCopilot = create<CopilotState>()((set, get) => {
  const push = (...more: CopilotMessage[]) => set({ messages: [...get().messages, ...more] });
  const setStatus = (text: string | null) => {
    const messages = get().messages.filter((m) => m.kind !== 'status');
    set({ messages: text === null ? messages : [...messages, { kind: 'status', text }] });
  };
  const updateAt = (at: number, change: (m: CopilotMessage) => CopilotMessage) =>
    set({ messages: get().messages.map((m, i) => (i === at ? change(m) : m)) });
  /** The position of the message that shows the pending proposal's buttons, or -1. */
  const pendingAt = () => get().messages.findIndex((m) => m.kind === 'proposal' && m.state === 'pending');

  /** Makes a saved document the open one, as every road into another document does. */
  const openSaved = async (tab: TabEntry): Promise<boolean> => {
    const ui = useUi.getState();
    // A read-only view is always replaced, and ends only once it is: ids repeat across users.
    if (useDoc.getState().doc.id !== tab.id || ui.shareView) {
      if (!ui.shareView) await saveDoc(useDoc.getState().doc);
      const doc = await getDoc(tab.id);
      if (!doc) return false;
      useDoc.getState().replaceDoc(doc);
      ui.setShareView(false);
    }
    const doc = useDoc.getState().doc;
    startPacksFor(doc);
    setLastOpened(doc.id);
    ui.addTab(doc.id, doc.name);
    ui.setDiffView(null);
    // A proposal belongs to the document it was made on; that document is no longer on the canvas.
    settlePending('kept');
    ui.fitView();
    return true;
  };

  /** Forgets the pending proposal, its message taking `state`; a kept one is remembered with its step. */
  const settlePending = (state: 'kept' | 'discarded') => {
    const { pending } = get();
    const at = pendingAt();
    if (at >= 0) updateAt(at, (m) => (m.kind === 'proposal' ? { ...m, state } : m));
    let kept = get().kept;
    if (state === 'kept' && pending && at >= 0) {
      const history = useDoc.getState();
      kept = [...kept.filter((t) => turnReachable(t, history)), { at, ...pending }];
    }
    set({ pending: null, kept });
  };

  const askForApproaches = async (text: string) => {
    setStatus('thinking about viable approaches…');
    const { proposeApproaches } = await loadCopilotRequests();
    const approaches = withUniqueIds(await proposeApproaches(text));
    setStatus(null);
    track('ai_draft', { what: 'approaches', n: approaches.length });
    if (approaches.length === 1) {
      const [only] = approaches;
      push(
        { kind: 'text', text: `One clear way to build this: **${only.title}** — ${only.summary}` },
        { kind: 'approaches', requirement: text, approaches, selected: [only.id], built: false },
      );
    } else {
      push(
        { kind: 'text', text: `I see ${approaches.length} genuinely different ways to build this. Pick one — or several to compare side by side:` },
        { kind: 'approaches', requirement: text, approaches, selected: [], built: false },
      );
    }
  };

  const askForEdits = async (text: string, sent: Document) => {
    setStatus('reading the current diagram…');
    const { applyOps, proposeOps } = await loadCopilotRequests();
    const reply = await proposeOps(sent, text, get().history);
    set({ history: [...get().history, text].slice(-HISTORY_KEPT) });
    setStatus(null);
    if (reply.ops.length === 0) {
      push({ kind: 'text', text: reply.note ? reply.note : 'nothing to change for that.' });
      return;
    }
    // The reply answers the document that was sent; an edit or a switch since then would be wiped out.
    if (useDoc.getState().doc !== sent) {
      push({ kind: 'error', text: CHANGED_MEANWHILE });
      return;
    }
    const applied = applyOps(sent, reply.ops);
    if (applied.added + applied.changed + applied.removed === 0) {
      push({ kind: 'error', text: NOTHING_MATCHED });
      return;
    }
    if (!DocumentSchema.safeParse(applied.doc).success) {
      push({ kind: 'error', text: INVALID_PROPOSAL });
      return;
    }
    // A proposal made on top of a pending one carries it in its base: the earlier one counts as kept.
    if (get().pending) settlePending('kept');
    useDoc.getState().commitDoc(applied.doc);
    useUi.getState().setDiffView({ name: PROPOSAL_DIFF_NAME, base: sent });
    set({ pending: { base: sent, next: applied.doc } });
    const { added, changed, removed, dropped } = applied;
    push({ kind: 'proposal', note: reply.note ?? '', added, changed, removed, dropped, state: 'pending' });
    track('ai_draft', { what: 'ops', n: reply.ops.length });
  };

  return {
    open: false,
    busy: false,
    messages: restored.messages,
    history: restored.history,
    pending: null,
    kept: [],

    toggle: () => set({ open: !get().open }),
    setOpen: (open) => set({ open }),

    clear: () => {
      set({ messages: [], history: [], pending: null, kept: [] });
      removeCopilotChat();
    },

    send: async (raw) => {
      const text = raw.trim();
      if (text === '' || get().busy) return;
      set({ busy: true });
      push({ kind: 'you', text });
      const sent = useDoc.getState().doc;
      const empty = Object.keys(sent.nodes).length === 0;
      try {
        if (empty) await askForApproaches(text);
        else await askForEdits(text, sent);
      } catch (e) {
        setStatus(null);
        push({ kind: 'error', text: failureText(e, 'the AI call failed — check ⚙ AI settings.') });
      } finally {
        set({ busy: false });
      }
    },

    toggleApproach: (at, approachId) => {
      const m = get().messages[at];
      if (m?.kind !== 'approaches' || m.built) return;
      const selected = m.selected.includes(approachId) ? m.selected.filter((id) => id !== approachId) : [...m.selected, approachId];
      updateAt(at, () => ({ ...m, selected }));
    },

    buildSelected: async (at) => {
      const m = get().messages[at];
      if (m?.kind !== 'approaches' || get().busy) return;
      const chosen = m.approaches.filter((a) => m.selected.includes(a.id));
      if (chosen.length === 0) return;
      set({ busy: true });
      updateAt(at, () => ({ ...m, built: true }));
      const several = chosen.length > 1;
      const tabs: TabEntry[] = [];
      const notes: string[] = [];
      try {
        const { designSystem, designToDocument } = await loadCopilotRequests();
        for (const approach of chosen) {
          const prefix = several ? `${approach.title}: ` : '';
          const { ir, notes: found } = await designSystem(m.requirement, approach, (t) => setStatus(prefix + t));
          setStatus(`${prefix}drawing on canvas…`);
          const doc = designToDocument(ir, m.requirement);
          if (several) doc.name = `${ir.title} — ${approach.title}`;
          await saveDoc(doc);
          useUi.getState().addTab(doc.id, doc.name);
          tabs.push({ id: doc.id, name: doc.name });
          notes.push(...found.map((n) => (several ? `[${approach.title}] ${n}` : n)));
        }
        setStatus(null);
        await openSaved(tabs[0]);
        push({ kind: 'built', tabs, notes });
        track('ai_draft', { what: 'designs', n: tabs.length });
      } catch (e) {
        setStatus(null);
        push({ kind: 'error', text: failureText(e, 'design generation failed.') });
      } finally {
        set({ busy: false });
      }
    },

    keep: (at) => {
      if (get().busy || !get().pending || at !== pendingAt()) return;
      useUi.getState().setDiffView(null);
      settlePending('kept');
    },

    discard: async (at) => {
      const pending = get().pending;
      if (get().busy || !pending || at !== pendingAt()) return;
      const open = useDoc.getState().doc;
      if (open.id !== pending.next.id) {
        push({ kind: 'error', text: PROPOSAL_NOT_OPEN });
        return;
      }
      if (open !== pending.next) {
        const sure = await askConfirm('Discard the AI proposal?', 'The edits you made after it are thrown away too.');
        if (!sure || get().pending !== pending || get().busy) return;
      }
      useDoc.getState().replaceDoc(pending.base);
      useUi.getState().setDiffView(null);
      settlePending('discarded');
    },

    openBuilt: async (tab) => {
      if (get().busy) return;
      if (!(await openSaved(tab))) {
        useUi.getState().closeTab(tab.id);
        push({ kind: 'error', text: `"${tab.name}" is no longer in the library.` });
      }
    },
  };
});

// The conversation outlives reloads of the tab; a change of `open`, `busy` or `pending` alone writes nothing.
useCopilot.subscribe((s, prev) => {
  if (s.messages === prev.messages && s.history === prev.history) return;
  if (s.messages.length === 0 && s.history.length === 0) removeCopilotChat();
  else saveCopilotChat({ messages: s.messages, history: s.history });
});

/** Whether undo still takes back the kept proposal shown by the message at `at`. */
export function useKeptUndoable(at: number): boolean {
  const turn = useCopilot((s) => s.kept.find((t) => t.at === at));
  return useDoc((s) => turn !== undefined && turnUndoable(turn, s));
}
