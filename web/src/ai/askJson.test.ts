import { describe, expect, it } from 'vitest';
import { z } from 'zod';
import { askJson } from './askJson';
import { useChatServer } from './testing/testSupport';

const Design = z.object({ nodes: z.array(z.object({ label: z.string() })).max(40) });
const nodes = (n: number) => ({ nodes: Array.from({ length: n }, (_, i) => ({ label: `n${i}`, extra: true })) });

const server = useChatServer();

const ask = () => askJson(Design, 'draft', 'DESIGN PROMPT', 'draw it');

describe('askJson', () => {
  it('returns a reply that fits at once, with undeclared keys left out', async () => {
    server.chat.script('DESIGN', { content: `Sure:\n\`\`\`json\n${JSON.stringify(nodes(2))}\n\`\`\`` });
    expect(await ask()).toEqual({ nodes: [{ label: 'n0' }, { label: 'n1' }] });
    expect(server.chat.completions()).toHaveLength(1);
    expect(server.chat.completions()[0]).toMatchObject({
      max_tokens: 14000,
      messages: [{ role: 'system', content: 'DESIGN PROMPT' }, { role: 'user', content: 'draw it' }],
    });
  });

  it('repairs a design with 41 nodes once, naming the path and the schema message', async () => {
    const first = JSON.stringify(nodes(41));
    server.chat.script('DESIGN', { content: first }, { content: JSON.stringify(nodes(3)) });
    expect((await ask()).nodes).toHaveLength(3);
    const repair = server.chat.completions()[1];
    expect(repair.max_tokens).toBe(14000);
    expect(repair.messages).toEqual([
      { role: 'system', content: 'DESIGN PROMPT' },
      { role: 'user', content: 'draw it' },
      { role: 'assistant', content: first },
      { role: 'user', content: 'Your JSON was invalid: nodes: Array must contain at most 40 element(s). Reply with ONLY the corrected JSON object.' },
    ]);
  });

  it('names at most three issues with their positions, and echoes at most 6000 characters', async () => {
    const bad = JSON.stringify({ nodes: [{ label: 1 }, {}, { label: 2 }, { label: 3 }], pad: 'x'.repeat(7000) });
    server.chat.script('DESIGN', { content: bad }, { content: 'no object at all' });
    await expect(ask()).rejects.toThrow("the model couldn't produce valid JSON (model reply contained no JSON object)");
    const [, repair] = server.chat.completions();
    expect(repair.messages[2].content).toBe(bad.slice(0, 6000));
    expect(repair.messages[3].content).toBe(
      'Your JSON was invalid: nodes.0.label: Expected string, received number; nodes.1.label: Required; nodes.2.label: Expected string, received number. Reply with ONLY the corrected JSON object.',
    );
  });

  it('wraps the second failure', async () => {
    server.chat.script('DESIGN', { content: JSON.stringify(nodes(41)) });
    await expect(ask()).rejects.toThrow("the model couldn't produce valid JSON (nodes: Array must contain at most 40 element(s))");
    expect(server.chat.completions()).toHaveLength(2);
  });

  it('passes a transport failure on after one request, without a repair', async () => {
    server.chat.script('DESIGN', { status: 500 });
    await expect(ask()).rejects.toThrow('LM Studio /chat/completions -> HTTP 500');
    expect(server.chat.completions()).toHaveLength(1);
  });
});
