// Starts the site stand-in for a try: `npx tsx stand-ins/site/start.ts [ROOT]` serves ROOT (web/dist by
// default) and prints its address; Ctrl+C stops it.
import { startSite } from './server';

void startSite({ root: process.argv[2] }).then((site) => console.log(site.url));
