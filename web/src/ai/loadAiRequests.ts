/** Loads the AI request code on first need (and after the first frame, to have it ready). */
export const loadAiRequests = () => import('./aiRequests');
