import { tell } from '../shared/prompt';

/**
 * Joins the live session of the open document under a display name. This build has no session binding
 * yet, so it says so instead of pretending to connect; the document stays open and is saved locally.
 */
export function startCollab(_name?: string): void {
  void tell('Live collaboration unavailable', 'This build cannot join live sessions yet. Your copy of the document stays open here.');
}
