import './collab.css';
import { useAccount } from '../account';
import { ICON_PATHS, LineIcon, showCopiedLink } from '../panels';
import { useUi } from '../store/useUi';
import { useDoc } from '../store/useDoc';
import type { CollabPeer } from '../store/uiTypes';
import { accountName } from './accountName';

export const INVITE_COPIED = 'Invite link copied';
export const INVITE_BODY = 'Send it to anyone — they pick a name and edit live with you. No account needed.';
const HOST_NAME = 'host';

// The session code (Yjs and its provider) loads only when a session starts.
const session = () => import('./index');

function startFromTopbar() {
  const account = useAccount.getState();
  if (!account.signedIn) return account.openAuth('signin');
  const name = accountName() ?? HOST_NAME;
  void session().then((m) => m.startCollab(name));
}

function inviteLink(): string {
  return `${location.origin}/c/${useDoc.getState().doc.id}`;
}

async function copyInvite() {
  const link = inviteLink();
  await showCopiedLink(link, INVITE_COPIED, `${link}\n\n${INVITE_BODY}`);
}

const initial = (name: string) => [...name.trim()][0]?.toUpperCase() ?? '?';

function Badge({ peer }: { peer: CollabPeer }) {
  return (
    <span
      className={peer.me ? 'collab-avatar collab-avatar-me' : 'collab-avatar'}
      style={{ background: peer.color }}
      title={peer.me ? `${peer.name} (you)` : peer.name}
    >
      {initial(peer.name)}
    </span>
  );
}

/** The top bar's live-collaboration controls: start or leave, who is here, and the invite link. */
export function CollabControls() {
  const collab = useUi((s) => s.collab);
  if (!collab.on) {
    return (
      <button type="button" className="btn" title="co-edit this diagram live with anyone who has the link" onClick={startFromTopbar}>
        <LineIcon d={ICON_PATHS.people} />
        Collab
      </button>
    );
  }
  const users = collab.users ?? [];
  return (
    <>
      <button
        type="button"
        className={`btn btn-collab-${collab.status}`}
        title={`live collaboration: ${collab.status} · ${collab.peers} here — click to leave`}
        onClick={() => void session().then((m) => m.stopCollab())}
      >
        <LineIcon d={ICON_PATHS.people} />
        Leave
      </button>
      <span className="collab-avatars" title={`in this session: ${users.map((u) => u.name).join(', ')}`}>
        {users.map((peer, i) => (
          <Badge key={i} peer={peer} />
        ))}
      </span>
      <button
        type="button"
        className="btn"
        title="copy the invite link — anyone who opens it joins this live session, no account needed"
        onClick={() => void copyInvite()}
      >
        <LineIcon d={ICON_PATHS.link} />
        Invite
      </button>
    </>
  );
}
