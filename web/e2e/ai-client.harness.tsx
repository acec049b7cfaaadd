// Test-only page: the AI client's requests, called from the test through `window.harness`.
import { z } from 'zod';
import * as ai from '../src/ai';
import * as requests from '../src/ai/aiRequests';
import { aiChat } from '../src/ai/aiChat';
import { askJson } from '../src/ai/askJson';

const designSchema = z.object({ nodes: z.array(z.object({ label: z.string() })).max(40) });

Object.assign(window, { harness: { ...ai, ...requests, aiChat, askJson, designSchema } });
document.getElementById('root')!.textContent = 'ai harness';
