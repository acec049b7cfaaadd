// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

const saved: string[] = [];
vi.mock('../library', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../library')>()),
  saveDoc: vi.fn(async (doc: { name: string }) => void saved.push(doc.name)),
}));


// Each test re-evaluates the modules on a fresh state; transforming them once up front keeps that cheap.
beforeAll(async () => {
  await import('./autosave');
  await import('../store/useDoc');
  await import('../store/useUi');
}, 60_000);

beforeEach(() => {
  saved.length = 0;
  localStorage.clear();
  vi.resetModules();
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

async function load() {
  const { registerAutosave, flushAutosave, AUTOSAVE_DELAY_MS } = await import('./autosave');
  const { useDoc } = await import('../store/useDoc');
  const { useUi } = await import('../store/useUi');
  const rename = (name: string) => useDoc.getState().commitDoc({ ...useDoc.getState().doc, name });
  return { registerAutosave, flushAutosave, AUTOSAVE_DELAY_MS, useDoc, useUi, rename };
}

describe('autosave', () => {
  it('saves once, 600 ms after the last of ten changes 100 ms apart, and records the last opened', async () => {
    const { registerAutosave, AUTOSAVE_DELAY_MS, useDoc, rename } = await load();
    expect(AUTOSAVE_DELAY_MS).toBe(600);
    registerAutosave();
    registerAutosave();
    for (let i = 1; i <= 10; i++) {
      rename(`v${i}`);
      await vi.advanceTimersByTimeAsync(100);
    }
    await vi.advanceTimersByTimeAsync(499);
    expect(saved).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(saved).toEqual(['v10']);
    expect(localStorage.getItem('pellorn-last-doc')).toBe(useDoc.getState().doc.id);
    await vi.advanceTimersByTimeAsync(2000);
    expect(saved).toEqual(['v10']);
  });

  it('ignores changes that keep the document object, and everything during a shared view', async () => {
    const { registerAutosave, useDoc, useUi, rename } = await load();
    registerAutosave();
    useDoc.getState().select({ kind: 'node', id: 'x' });
    await vi.advanceTimersByTimeAsync(1000);
    useUi.getState().setShareView(true);
    rename('shared edit');
    await vi.advanceTimersByTimeAsync(1000);
    expect(saved).toEqual([]);
  });

  it('never stores the document a live session carries, and saves the others', async () => {
    const { registerAutosave, useDoc, rename } = await load();
    useDoc.getState().replaceDoc({ ...useDoc.getState().doc, id: 'room-1', name: 'room' });
    registerAutosave('room-1');
    rename('room edit');
    await vi.advanceTimersByTimeAsync(1000);
    useDoc.getState().replaceDoc({ ...useDoc.getState().doc, id: 'room-1', name: 'from the room' });
    await vi.advanceTimersByTimeAsync(1000);
    expect(saved).toEqual([]);
    expect(localStorage.getItem('pellorn-last-doc')).toBeNull();
    useDoc.getState().replaceDoc({ ...useDoc.getState().doc, id: 'mine', name: 'mine' });
    rename('my edit');
    await vi.advanceTimersByTimeAsync(600);
    expect(saved).toEqual(['my edit']);
  });

  it('saves the room document once its session has ended', async () => {
    const { registerAutosave, useDoc, useUi, rename } = await load();
    useDoc.getState().replaceDoc({ ...useDoc.getState().doc, id: 'room-2', name: 'room' });
    registerAutosave('room-2');
    useUi.setState({ collab: { on: true, peers: 2, status: 'live' } });
    rename('while live');
    await vi.advanceTimersByTimeAsync(1000);
    expect(saved).toEqual([]);
    useUi.setState({ collab: { on: false, peers: 0, status: 'off' } });
    rename('after leaving');
    await vi.advanceTimersByTimeAsync(600);
    expect(saved).toEqual(['after leaving']);
  });

  it('saves the document that is open when the timer fires', async () => {
    const { registerAutosave, useDoc, rename } = await load();
    registerAutosave();
    rename('outgoing');
    await vi.advanceTimersByTimeAsync(300);
    useDoc.getState().replaceDoc({ ...useDoc.getState().doc, id: 'incoming', name: 'incoming' });
    await vi.advanceTimersByTimeAsync(600);
    expect(saved).toEqual(['incoming']);
  });

  it('does not store again the copy the library has just written, nor drop a later edit of it', async () => {
    const { registerAutosave, useDoc, rename } = await load();
    const { notePulled } = await import('../library/storedCopies');
    registerAutosave();
    rename('stored here before');
    await vi.advanceTimersByTimeAsync(100);
    const pulled = { ...useDoc.getState().doc, name: 'pulled' };
    notePulled(pulled);
    useDoc.getState().replaceDoc(pulled);
    await vi.advanceTimersByTimeAsync(2000);
    expect(saved).toEqual([]);
    rename('edited after the pull');
    await vi.advanceTimersByTimeAsync(600);
    expect(saved).toEqual(['edited after the pull']);
  });

  it('a flush writes the waiting save at once, and the timer then writes nothing more', async () => {
    const { registerAutosave, flushAutosave, useDoc, rename } = await load();
    registerAutosave();
    await flushAutosave();
    expect(saved).toEqual([]);
    rename('last edit');
    await vi.advanceTimersByTimeAsync(100);
    await flushAutosave();
    expect(saved).toEqual(['last edit']);
    expect(localStorage.getItem('pellorn-last-doc')).toBe(useDoc.getState().doc.id);
    await vi.advanceTimersByTimeAsync(2000);
    await flushAutosave();
    expect(saved).toEqual(['last edit']);
  });

  it('a flush while the save is being written settles only after it', async () => {
    const { registerAutosave, flushAutosave, rename } = await load();
    const { saveDoc } = await import('../library');
    let finish!: () => void;
    vi.mocked(saveDoc).mockImplementationOnce(
      (doc) => new Promise<void>((r) => (finish = () => r(void saved.push(doc.name)))),
    );
    registerAutosave();
    rename('slow');
    await vi.advanceTimersByTimeAsync(600);
    let flushed = false;
    void flushAutosave().then(() => (flushed = true));
    await vi.advanceTimersByTimeAsync(10);
    expect(flushed).toBe(false);
    finish();
    await vi.advanceTimersByTimeAsync(0);
    expect(flushed).toBe(true);
    expect(saved).toEqual(['slow']);
  });
});
