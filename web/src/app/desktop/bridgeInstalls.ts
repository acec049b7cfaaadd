// Counts the documents the desktop bridge has installed during this page load, so that start-up can tell
// whether a file handed over on the command line arrived while it was still reading the library.
let bridgeInstalls = 0;

/** Called by the desktop bridge each time it makes a document the open one. */
export function noteBridgeInstall(): void {
  bridgeInstalls += 1;
}

export function bridgeInstallCount(): number {
  return bridgeInstalls;
}
