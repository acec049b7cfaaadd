import { expect, test } from 'vitest';
import { useDistSuite } from './support/suite';

const suite = useDistSuite();

test('the built front end mounts on #root without script errors', async () => {
  const page = await suite.chrome.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(suite.server.url + '/');
  await page.waitForSelector('#root > *');
  expect(errors).toEqual([]);
  expect(await page.title()).toBe('vantrel — architecture diagrams you can verify');
});
