// Test-only page: the AI client's requests, called from the test through `window.harness`.
import { z } from 'zod';
import * as ai from '../src/ai';

const designSchema = z.object({ nodes: z.array(z.object({ label: z.string() })).max(40) });

Object.assign(window, { harness: { ...ai, designSchema } });
document.getElementById('root')!.textContent = 'ai harness';
