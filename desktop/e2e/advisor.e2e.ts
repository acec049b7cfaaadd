import { expect, it } from 'vitest';
import { useChatFixture } from './support/chatFixture';
import { useDesktopSession } from './support/desktopSession';
import { launchShell } from './support/shell';
import { waitFor } from './support/processes';
import type { WebDriverSession } from './support/webdriver';

// The advisor inside the shell against the scripted chat server: a review's cards and verdicts are kept
// per document in the web view's storage and come back after the program restarts.
const desktop = useDesktopSession();
const ai = useChatFixture();

const KEY = 'pellorn-advisor-sample-checkout';

/** Clicks the first button whose text is `label`, once it exists. */
const clickButton = (s: WebDriverSession, label: string) =>
  waitFor(`the button ${label}`, () =>
    s.execute<boolean | undefined>(`
      const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === a[0] && !x.disabled);
      if (!b) return undefined;
      b.click();
      return true;`, label));

const shownCards = (s: WebDriverSession) =>
  s.execute<Array<{ title: string; cls: string }>>(`
    return [...document.querySelectorAll('.adv-card')].map((c) => ({ title: c.querySelector('.adv-title').textContent, cls: c.className }));`);

const badges = (s: WebDriverSession) =>
  s.execute<string[]>("return [...document.querySelectorAll('.advice-pill-text')].map((t) => t.textContent);");

it('keeps the review cards and their verdicts of a document across a restart', async () => {
  ai.chat.script('You are a senior software architect reviewing', {
    content: JSON.stringify({
      cards: [
        { category: 'gap', title: 'Desktop gap', why: 'Declined, so it no longer counts on the badge.', anchors: ['n3'] },
        { category: 'pattern', title: 'Desktop pattern', why: 'Kept across restarts.', anchors: ['n3'] },
      ],
    }),
  });
  ai.shell = await launchShell(desktop.session);
  const first = ai.shell;
  await waitFor('the sample on the canvas', () => first.execute<boolean | undefined>("return document.querySelector('.node-label') ? true : undefined"));
  await first.execute("localStorage.setItem('pellorn-lm-url', a[0]);", ai.chat.base);

  await clickButton(first, 'Advisor');
  await clickButton(first, '✦ Review architecture');
  await waitFor('the cards', async () => ((await shownCards(first)).length === 2 ? true : undefined));
  await clickButton(first, 'dismiss');
  await waitFor('the verdict', async () => ((await shownCards(first))[0]?.cls === 'adv-card adv-card-declined' ? true : undefined));
  const before = await shownCards(first);
  expect(before.map((c) => c.title)).toEqual(['Desktop gap', 'Desktop pattern']);
  expect(await badges(first)).toEqual(['✦ 1']);
  const stored = JSON.parse((await first.execute<string>('return localStorage.getItem(a[0])', KEY)) ?? 'null');
  expect(stored.cards.map((c: { state: string }) => c.state)).toEqual(['declined', 'open']);
  expect(stored.reviewedInputs).toMatch(/^inputs: .* deterministic findings$/);
  expect(ai.chat.completions()).toHaveLength(1);
  await first.close();
  ai.shell = undefined;

  ai.shell = await launchShell(desktop.session);
  const second = ai.shell;
  await waitFor('the sample on the canvas', () => second.execute<boolean | undefined>("return document.querySelector('.node-label') ? true : undefined"));
  await clickButton(second, 'Advisor');
  await waitFor('the stored cards', async () => ((await shownCards(second)).length === 2 ? true : undefined));
  expect(await shownCards(second)).toEqual(before);
  expect(await badges(second)).toEqual(['✦ 1']);
  expect(await second.execute<string>("return document.querySelector('.adv-prov').textContent")).toBe(stored.reviewedInputs);
  expect(ai.chat.completions()).toHaveLength(1);
});
