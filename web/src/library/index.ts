export {
  saveDoc,
  getDoc,
  listDocs,
  deleteDoc,
  setDocFolder,
  createFolder,
  listFolders,
  rawPutFolder,
  renameFolder,
  deleteFolder,
  getLastOpened,
  setLastOpened,
  migrateLegacy,
  saveVersion,
  listVersions,
  deleteVersion,
} from './localLibrary';
export type { DocSummary, FolderEntry, VersionEntry } from './localLibrary';
