import { openDB, type IDBPDatabase } from 'idb';
import type { Document } from '@vantrel/document';

export const DB_NAME = 'pellorn';
export const DB_VERSION = 3;
export const STORES = ['docs', 'versions', 'folders'] as const;
export type StoreName = (typeof STORES)[number];

/** A library document: the document as it was saved, its folder (absent reads as null) and the save time. */
export interface DocRecord {
  doc: Document;
  folderId?: string | null;
  savedAt: string;
}

export interface VersionRecord {
  name: string;
  savedAt: string;
  doc: Document;
  docId: string;
}

export interface FolderRecord {
  name: string;
  parentId?: string | null;
}

let opening: Promise<IDBPDatabase> | null = null;

/** The one connection of the page; an open that fails stays failed until the page reloads. */
export function openLibraryDb(): Promise<IDBPDatabase> {
  if (!opening) {
    opening = openDB(DB_NAME, DB_VERSION, {
      upgrade(db) {
        for (const name of STORES) if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
      },
    });
    opening.catch((err) => console.error('The local library cannot be opened:', err));
  }
  return opening;
}

export const nowIso = (): string => new Date().toISOString();
