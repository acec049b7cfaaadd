// Starts the site stand-in for a try: `npx tsx stand-ins/site/start.ts [ROOT]` serves ROOT (web/dist by
// default) and prints its address, then the commands that start the chat stand-in and the lab agent for
// that address; SITE_ADMINS (comma-separated e-mail addresses) names the administrators who see the admin
// console once signed up. Ctrl+C stops it.
import { startSite } from './server';
import { tryCommands } from './tryCommands';

const admins = (process.env.SITE_ADMINS ?? '').split(',').filter((a) => a.trim() !== '');
// Ended through exit, so the data folder made for this run is removed.
for (const signal of ['SIGINT', 'SIGTERM'] as const) process.once(signal, () => process.exit(0));
void startSite({ root: process.argv[2], admins }).then((site) => console.log(`${site.url}\n${tryCommands(site.url)}`));
