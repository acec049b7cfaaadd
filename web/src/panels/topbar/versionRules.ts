/** The name offered for the next version: "v" and one more than the versions listed. */
export function nextVersionName(listed: number): string {
  return `v${listed + 1}`;
}

/** Date and minutes of a save time in UTC: "2026-03-04T09:15:00.000Z" → "2026-03-04 09:15". */
export function versionDate(savedAt: string): string {
  return savedAt.slice(0, 16).replace('T', ' ');
}
