export const CURRENT_DOC_VERSION = 1;
