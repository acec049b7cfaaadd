import { useDoc } from '../store/useDoc';

/** Records one undo point, then runs a discrete change. */
export function withSnapshot(change: () => void): void {
  useDoc.getState().snapshot();
  change();
}
