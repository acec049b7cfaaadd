import { afterEach, describe, expect, it } from 'vitest';
import { PACK as AWS } from './packs/aws';
import { ICONS, registerPack, unregisterPack } from './registry';
import { searchIcons } from './searchIcons';

const keys = (query: string) => searchIcons(query).map((icon) => icon.key);
const AWS_KEYS = AWS.icons.map((icon) => icon.key);

afterEach(() => unregisterPack('aws'));

describe('searchIcons over the built-in catalogue', () => {
  it.each([
    ['queue', ['queue', 'dlq']],
    ['  Cache  ', ['cache', 'cdn']],
    ['redis', ['cache']],
    ['kafka', ['stream']],
    ['stripe', ['payment']],
    ['etl', ['etl', 'batch']],
    ['spark', ['spark', 'batch']],
    ['consul', ['mesh', 'servicediscovery', 'config']],
    ['Document DB', ['nosql', 'mongodb']],
    ['db', ['etl', 'nosql', 'timeseries', 'graphdb', 'vectordb', 'mongodb', 'database', 'keyvalue', 'ledger']],
    [
      'data',
      [
        'database', 'warehouse', 'datalake', 'spark',
        'metrics', 'onprem', 'apm',
        'nosql', 'keyvalue', 'cache', 'timeseries', 'graphdb', 'vectordb', 'storage', 'filesystem', 'search',
        'ledger', 'mongodb', 'columnar', 'featurestore',
      ],
    ],
    ['zzz', []],
  ])('%j ranks %j', (query, expected) => {
    expect(keys(query)).toEqual(expected);
  });

  it.each(['', '   '])('a blank query (%j) returns the catalogue list itself', (query) => {
    const result = searchIcons(query);
    expect(result).toBe(ICONS);
    expect(result).toHaveLength(112);
  });

  it('returns a new list for any other query', () => {
    const result = searchIcons('server');
    expect(result).not.toBe(ICONS);
    expect(result[0].key).toBe('server');
  });

  it('matches the whole query as one substring: "/" and "-" only match themselves', () => {
    expect(keys('pub/sub')).toEqual(['pubsub']);
    expect(keys('dead-letter')).toEqual(['dlq']);
    expect(keys('dead letter')).toEqual([]);
  });
});

describe('searchIcons with the AWS pack registered', () => {
  it.each([
    ['queue', ['queue', 'aws.sqs', 'dlq']],
    ['sqs', ['aws.sqs', 'queue']],
    ['aws', ['cloud', ...AWS_KEYS]],
  ])('%j ranks %j', (query, expected) => {
    registerPack(AWS);
    expect(keys(query)).toEqual(expected);
  });

  it('stops finding pack icons once the pack is removed', () => {
    registerPack(AWS);
    unregisterPack('aws');
    expect(keys('sqs')).toEqual(['queue']);
  });
});
