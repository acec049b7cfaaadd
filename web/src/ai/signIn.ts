// The built-in AI answers 401 when no account session exists; the account store, once it exists, installs
// its "open the sign-in dialog" here. Until then the request only fails with its message.
let opener: () => void = () => undefined;

export function setSignInOpener(open: () => void): void {
  opener = open;
}

export function openSignIn(): void {
  opener();
}
