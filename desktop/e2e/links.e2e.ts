import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// The session's default handler for web, mail and telephone links appends each URL to a file.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let opened: string;

beforeAll(async () => {
  opened = join(desktop.session.root, 'opened.txt');
  await writeFile(opened, '');
  const apps = join(desktop.session.env.XDG_DATA_HOME, 'applications');
  await mkdir(apps, { recursive: true });
  const schemes = ['http', 'https', 'mailto', 'tel'].map((s) => `x-scheme-handler/${s}`);
  await writeFile(join(apps, 'recorder.desktop'), [
    '[Desktop Entry]', 'Type=Application', 'Name=Recorder', 'NoDisplay=true',
    `Exec=/bin/sh -c 'printf "%%s\\\\n" "$1" >> ${opened}' sh %u`, `MimeType=${schemes.join(';')};`, '',
  ].join('\n'));
  await writeFile(join(desktop.session.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    ['[Default Applications]', ...schemes.map((s) => `${s}=recorder.desktop`), ''].join('\n'));
  shell = await launchShell(desktop.session);
});

afterAll(() => shell?.close());

// [href, target, click options, whether the page's default is prevented]
const cases: Array<[string, string, MouseEventInit & { pagePrevents?: boolean }, boolean]> = [
  ['https://example.com/blank', '_blank', {}, true],
  ['https://example.com/plain', '', {}, false],
  ['https://example.com/ctrl', '', { ctrlKey: true }, true],
  ['mailto:team@example.com', '', { shiftKey: true }, true],
  ['tel:+15550100', '_blank', {}, true],
  ['https://example.com/meta', '_blank', { metaKey: true }, false],
  ['https://example.com/alt', '_blank', { altKey: true }, false],
  ['https://example.com/middle', '_blank', { button: 1 }, false],
  ['ftp://example.com/file', '_blank', {}, false],
  ['https://example.com/handled', '_blank', { pagePrevents: true }, true],
];

it('hands only plain primary clicks that would open elsewhere to the system handler', async () => {
  const prevented = await shell.execute<boolean[]>(`
    return a[0].map(([href, target, init]) => {
      const link = document.createElement('a');
      link.href = href;
      if (target) link.target = target;
      const label = document.createElement('span');  // the click lands on a child of the link
      link.append(label);
      document.body.append(link);
      if (init.pagePrevents) link.addEventListener('click', (e) => e.preventDefault());
      const click = new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, ...init });
      label.dispatchEvent(click);
      link.remove();
      return click.defaultPrevented;
    });`, cases);
  expect(prevented).toEqual(cases.map((c) => c[3]));

  const expected = ['https://example.com/blank', 'https://example.com/ctrl', 'mailto:team@example.com', 'tel:+15550100'];
  const lines = await waitFor('the handler to record every link', async () => {
    const seen = (await readFile(opened, 'utf8')).split('\n').filter(Boolean);
    return seen.length >= expected.length ? seen : undefined;
  });
  await new Promise((r) => setTimeout(r, 500));  // nothing else arrives late
  expect(new Set(await readFile(opened, 'utf8').then((t) => t.split('\n').filter(Boolean)))).toEqual(new Set(expected));
  expect(lines.length).toBe(expected.length);
  expect(await shell.url()).toBe('vantrel://app/index.html');
});
