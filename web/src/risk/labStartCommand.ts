/**
 * The lines that build and start this project's lab agent, for the lab panel to show while none answers.
 * The agent admits only the desktop app's page and a few known origins, so a web page also names its own.
 */
export function labStartCommand(pageUrl: string): string {
  const page = new URL(pageUrl);
  const web = page.protocol === 'http:' || page.protocol === 'https:';
  const serve = 'build/shell/lab-agent/vostrik -serve' + (web ? ` -allow-origin ${page.origin}` : '');
  return ['cd vantrel', 'bash scripts/build.sh', serve].join('\n');
}
