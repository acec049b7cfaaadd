export { defineIcon, iconViewBox, type Icon, type IconGroup, type IconPack } from './icon';
export {
  ICONS,
  ICON_BY_KEY,
  ICON_GROUPS,
  genericKind,
  groupIcons,
  iconsVersion,
  isPackRegistered,
  registerPack,
  subscribeIcons,
  unregisterPack,
} from './registry';
export { searchIcons } from './searchIcons';
export { ICON_PACKS, PACKS_STORAGE_KEY, packIdOf, type PackInfo } from './packControl';
export {
  PACK_LOADERS,
  disablePack,
  enablePack,
  enabledPacks,
  ensurePacksFor,
  isPackEnabled,
  restorePacks,
  saveEnabledPacks,
  startPacksFor,
} from './iconPacks';
export {
  EDGE_PATTERNS,
  EDGE_PATTERN_BY_KEY,
  MAX_PATTERNS,
  NODE_PATTERNS,
  NODE_PATTERN_BY_KEY,
  knownPatterns,
  patternTitle,
  togglePattern,
  type PatternDef,
} from './patterns';
