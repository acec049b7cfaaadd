import { expect, test } from 'vitest';
import { useDistSuite } from './support/suite';
import { makeDoc, openDoc } from './support/canvasPage';

const suite = useDistSuite();

test('the AI settings open from the editor, save the chosen provider and keep a web key in local storage', async () => {
  const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('ai-form', {}));
  const entry = page.getByRole('button', { name: '⚙ AI settings' });
  await entry.click();
  const form = page.locator('.ai-cfg');
  expect(await form.locator('.ai-prov b').allTextContents()).toEqual(['Local model', 'My own API key', 'Built-in']);
  expect(await form.locator('.ai-prov-on b').textContent()).toBe('Local model');

  await form.getByText('My own API key').click();
  await form.getByLabel('api key', { exact: true }).fill('  sk-web-form  ');
  await form.getByLabel('base URL', { exact: true }).fill('https://provider.example/v1//');
  await form.getByLabel('model', { exact: true }).fill(' m-1 ');
  await form.getByRole('button', { name: 'save' }).click();
  await form.waitFor({ state: 'detached' });

  const stored = await page.evaluate(() =>
    ['pellorn-ai-provider', 'pellorn-byok-url', 'pellorn-byok-key', 'pellorn-byok-model'].map((k) => localStorage.getItem(k)),
  );
  expect(stored).toEqual(['byok', 'https://provider.example/v1', 'sk-web-form', 'm-1']);

  // Reopened, the form shows what was saved; cancel changes nothing.
  await entry.click();
  expect(await form.locator('.ai-prov-on b').textContent()).toBe('My own API key');
  expect(await form.getByLabel('api key', { exact: true }).inputValue()).toBe('sk-web-form');
  await form.getByText('Built-in').click();
  await form.getByRole('button', { name: 'cancel' }).click();
  expect(await page.evaluate(() => localStorage.getItem('pellorn-ai-provider'))).toBe('byok');
  await page.close();
});
