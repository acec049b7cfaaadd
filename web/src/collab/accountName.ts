import { useAccount } from '../account';

/** The name a signed-in user goes by in a session: the account's name, else the part of its e-mail address before "@". */
export function accountName(): string | undefined {
  const user = useAccount.getState().user;
  if (!user) return undefined;
  if (user.name !== undefined && user.name.trim() !== '') return user.name;
  const local = user.email.split('@')[0];
  return local === '' ? undefined : local;
}
