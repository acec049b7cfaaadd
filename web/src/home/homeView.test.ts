import { describe, expect, it } from 'vitest';
import type { DocSummary, FolderEntry } from '../library/localLibrary';
import { deepCounts, folderChain, homeTree, moveTargets, pasteName, pathName, shownFolder, timeAgo } from './homeView';

const now = Date.parse('2025-06-01T12:00:00.000Z');
const ago = (s: number) => new Date(now - s * 1000).toISOString();

describe('timeAgo', () => {
  it.each([
    [89, 'just now'],
    [90, '2 min ago'],
    [3599, '60 min ago'],
    [3600, '1 h ago'],
    [86399, '24 h ago'],
    [86400, '1 d ago'],
    [1.5 * 86400, '2 d ago'],
    [-500, 'just now'],
  ])('%s s ago reads %s', (s, text) => expect(timeAgo(ago(s), now)).toBe(text));

  it('never fails on a missing time', () => {
    expect(timeAgo('', now)).toBe('long ago');
  });
});

it.each([
  ['eighteen chars ok!', 'eighteen chars ok!'],
  ['nineteen characters', 'nineteen characte…'],
])('the paste name of %j', (name, shown) => expect(pasteName(name)).toBe(shown));

const folder = (id: string, parentId: string | null, name = id): FolderEntry => ({ id, name, parentId });
const doc = (id: string, folderId: string | null): DocSummary => ({ id, name: id, folderId, savedAt: '', nodeCount: 0 });

describe('the folder tree', () => {
  const folders = [folder('a', null, 'Alpha'), folder('b', 'a', 'Beta'), folder('c', 'b', 'Gamma'), folder('x', 'y'), folder('y', 'x'), folder('lost', 'gone')];
  const docs = [doc('d1', 'a'), doc('d2', 'b'), doc('d3', 'c'), doc('d4', 'deleted-elsewhere'), doc('d5', null), doc('d6', 'x')];
  const tree = homeTree(docs, folders);

  it('puts documents and folders whose folder is gone at the top level', () => {
    expect(tree.docsIn.get(null)?.map((d) => d.id)).toEqual(['d4', 'd5']);
    expect(tree.children.get(null)?.map((f) => f.id)).toEqual(['a', 'lost']);
  });

  it('counts deeply, each folder once, and finitely through a cycle', () => {
    const counts = deepCounts(tree);
    expect(Object.fromEntries(counts)).toMatchObject({ a: 3, b: 2, c: 1, x: 1, y: 1, lost: 0 });
  });

  it('walks up to the top or to where a cycle closes', () => {
    expect(folderChain(tree, 'c').map((f) => f.id)).toEqual(['a', 'b', 'c']);
    expect(folderChain(tree, 'x').map((f) => f.id)).toEqual(['y', 'x']);
    expect(pathName(tree, 'c')).toBe('Alpha / Beta / Gamma');
    expect(folderChain(tree, null)).toEqual([]);
  });

  it('shows the top level for a folder that no longer exists', () => {
    expect(shownFolder(tree, 'b')).toBe('b');
    expect(shownFolder(tree, 'gone')).toBeNull();
  });

  it('offers move targets by path name', () => {
    expect(moveTargets(tree).map((t) => t.label)).toEqual(['Alpha', 'Alpha / Beta', 'Alpha / Beta / Gamma', 'lost', 'x / y', 'y / x']);
  });
});
