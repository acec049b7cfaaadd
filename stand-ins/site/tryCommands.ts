/**
 * What to start beside the site for a try, for the page at `url`: the chat stand-in and the lab agent
 * answer only the origins they are told, and the site's port changes with every start.
 */
export function tryCommands(url: string): string {
  const origin = new URL(url).origin;
  return [
    `Open ${origin} in the browser. Beside it, each in its own terminal, from the repository's root:`,
    `- a model for the copilot, the advisor and flow drafting:`,
    `    npx tsx stand-ins/chat/server.ts --origin ${origin}`,
    `- the lab agent for "Run" (after bash scripts/build.sh):`,
    `    build/shell/lab-agent/vostrik -serve -allow-origin ${origin}`,
  ].join('\n');
}
