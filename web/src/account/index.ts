export { useAccount, type AccountUser, type AccountState, type AuthKind } from './useAccount';
export { apiJson } from './apiJson';
export { AccountModal, accountDialog } from './AccountModal';
export { ProductGlyph } from './ProductGlyph';
