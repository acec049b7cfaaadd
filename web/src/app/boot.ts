import { newDocId, parseDocument, type Document } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { getDoc, getLastOpened, listDocs, migrateLegacy, saveDoc, setLastOpened } from '../library';
import { startPacksFor } from '../catalog';
import { askText } from '../shared/prompt';
import { track } from '../shared/usage';
import { registerAutosave } from './autosave';
import { bridgeInstallCount } from './desktop/bridgeInstalls';
import { matchRoute } from './routes';
import { useAccount } from '../account';
import { accountName } from '../collab/accountName';
import { roomPlaceholder } from '../collab/roomPlaceholder';

export const CENTRE_DELAY_MS = 60;
export const FIT_DELAY_MS = 80;
export const NAME_PROMPT_DELAY_MS = 400;

export const ROOM_PROMPT = 'Joining a live session — what should we call you?';
export const ROOM_PLACEHOLDER = 'your name, shown to everyone in the room';
export const GUEST_NAME = 'guest';

const resetAddress = () => history.replaceState(history.state, '', '/');
const isMindmap = (doc: Document) => doc.kind === 'mindmap';

function later(ms: number, run: () => void) {
  setTimeout(run, ms);
}

function installShown(doc: Document) {
  useDoc.getState().replaceDoc(doc);
  startPacksFor(doc);
  useUi.getState().setPage('editor');
  if (!isMindmap(doc)) later(CENTRE_DELAY_MS, () => useUi.getState().openAt100());
}

async function fetchDoc(url: string, pick: (body: unknown) => unknown): Promise<Document> {
  const res = await fetch(url, { credentials: 'same-origin' });
  if (!res.ok) throw new Error(`${url}: ${res.status}`);
  return parseDocument(JSON.stringify(pick(await res.json())));
}

async function openShare(id: string): Promise<boolean> {
  try {
    const doc = await fetchDoc(`/api/share/${id}`, (body) => (body as { doc?: unknown } | null)?.doc);
    // The flag goes on before the document so that autosave never sees the shared one.
    useUi.getState().setShareView(true);
    installShown(doc);
    // Inert while the shared view lasts; it stores the library documents opened from it later on.
    registerAutosave();
    return true;
  } catch {
    resetAddress();
    return false;
  }
}

async function openTemplate(slug: string): Promise<boolean> {
  resetAddress();
  try {
    const template = await fetchDoc(`/templates/assets/${slug}.json`, (body) => body);
    const doc: Document = { ...template, id: newDocId() };
    await migrateLegacy();
    useDoc.getState().replaceDoc(doc);
    startPacksFor(doc);
    await saveDoc(doc);
    setLastOpened(doc.id);
    useUi.getState().addTab(doc.id, doc.name);
    useUi.getState().setPage('editor');
    later(FIT_DELAY_MS, () => useUi.getState().fitView());
    track('template_opened', { slug });
    registerAutosave();
    return true;
  } catch {
    return false;
  }
}

async function joinRoom(id: string): Promise<void> {
  resetAddress();
  await migrateLegacy();
  installShown((await getDoc(id)) ?? roomPlaceholder(id));
  // Documents opened later in this page load are saved as usual; the room's own document is carried by the
  // live session alone.
  registerAutosave(id);
  later(NAME_PROMPT_DELAY_MS, () => void askRoomName());
}

async function askRoomName(): Promise<void> {
  await useAccount.getState().refresh();
  const known = accountName();
  const typed = await askText(ROOM_PROMPT, { placeholder: ROOM_PLACEHOLDER, initial: known });
  try {
    const { startCollab } = await import('../collab');
    startCollab(typed ?? known ?? GUEST_NAME);
  } catch {
    // The collaboration module could not be loaded: the document stays open locally.
  }
}

async function openDefault(): Promise<void> {
  const installsAtStart = bridgeInstallCount();
  await migrateLegacy();
  let found: Document | null = null;
  const last = getLastOpened();
  if (last) found = await getDoc(last);
  if (!found) {
    const [newest] = await listDocs();
    if (newest) found = await getDoc(newest.id);
  }
  if (bridgeInstallCount() !== installsAtStart) {
    // The desktop bridge opened a document handed over on the command line meanwhile: it stays.
    await saveDoc(useDoc.getState().doc);
  } else if (found) {
    useDoc.getState().replaceDoc(found);
  } else {
    await saveDoc(useDoc.getState().doc);
  }
  setLastOpened(useDoc.getState().doc.id);
  registerAutosave();
}

/** Chooses the first document from the address or the library. Never rejects. */
export async function boot(): Promise<void> {
  try {
    const route = matchRoute(location.pathname, location.search);
    if (route.kind === 'share' && (await openShare(route.id))) return;
    if (route.kind === 'template' && (await openTemplate(route.slug))) return;
    if (route.kind === 'room') return await joinRoom(route.id);
    await openDefault();
  } catch (err) {
    console.error('start-up routing failed:', err);
  }
}
