import { expect, test } from 'vitest';
import { useDistSuite } from './support/suite';
import { makeDoc, openDoc } from './support/canvasPage';

const suite = useDistSuite();

test('the AI settings open from the copilot and the advisor, save the chosen provider and keep a web key in local storage', async () => {
  const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('ai-form', {}));
  // The stage has no settings button of its own: the panels that ask a model hold the form.
  expect(await page.getByRole('button', { name: '⚙ AI settings' }).count()).toBe(0);

  await page.locator('button.cop-btn').click();
  const copilot = page.locator('.cop-panel');
  const providerButton = copilot.getByTitle('choose which AI powers the copilot');
  expect(await providerButton.textContent()).toBe('⚙ local model');
  await providerButton.click();
  const form = copilot.locator('.cop-cfg .ai-cfg');
  expect(await form.locator('.ai-prov b').allTextContents()).toEqual(['Local model', 'My own API key', 'Built-in']);
  expect(await form.locator('.ai-prov-on b').textContent()).toBe('Local model');

  await form.getByText('My own API key').click();
  await form.getByLabel('api key', { exact: true }).fill('  sk-web-form  ');
  await form.getByLabel('base URL', { exact: true }).fill('https://provider.example/v1//');
  await form.getByLabel('model', { exact: true }).fill(' m-1 ');
  await form.getByRole('button', { name: 'save' }).click();
  await form.waitFor({ state: 'detached' });
  expect(await providerButton.textContent()).toBe('⚙ your key');

  const stored = await page.evaluate(() =>
    ['pellorn-ai-provider', 'pellorn-byok-url', 'pellorn-byok-key', 'pellorn-byok-model'].map((k) => localStorage.getItem(k)),
  );
  expect(stored).toEqual(['byok', 'https://provider.example/v1', 'sk-web-form', 'm-1']);

  // Reopened from the advisor, the form shows what was saved; cancel changes nothing.
  await page.getByRole('button', { name: 'Advisor', exact: true }).click();
  const advisor = page.locator('.adv-panel');
  await advisor.getByTitle('AI provider: local model / your own key / built-in').click();
  const advisorForm = advisor.locator('.ai-cfg');
  expect(await advisorForm.locator('.ai-prov-on b').textContent()).toBe('My own API key');
  expect(await advisorForm.getByLabel('api key', { exact: true }).inputValue()).toBe('sk-web-form');
  await advisorForm.getByText('Built-in').click();
  await advisorForm.getByRole('button', { name: 'cancel' }).click();
  await advisorForm.waitFor({ state: 'detached' });
  expect(await page.evaluate(() => localStorage.getItem('pellorn-ai-provider'))).toBe('byok');
  await page.close();
});
