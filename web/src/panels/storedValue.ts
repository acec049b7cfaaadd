/** A value equal to its default is stored as an absent member. */
export const absentIf = <T>(value: T, def: T): T | undefined => (value === def ? undefined : value);

/** Purpose texts of connections, notes and boxes are kept as typed; only the empty text removes them. */
export const typedNotes = (text: string): string | undefined => (text === '' ? undefined : text);
