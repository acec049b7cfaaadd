/** Ends a message's sentence with a full stop, unless it already ends in one (or in "?", "!" or "…"). */
export const endSentence = (text: string): string => (/[.?!…]$/.test(text) ? text : `${text}.`);
