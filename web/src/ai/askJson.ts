import type { z } from 'zod';
import type { AiTask } from './aiTypes';
import { aiChat } from './aiChat';
import { extractJson } from './extractJson';

const REPAIR_ECHO_LIMIT = 6000;

type Checked<T> = { ok: true; value: T } | { ok: false; problem: string };

function check<S extends z.ZodTypeAny>(schema: S, reply: string): Checked<z.infer<S>> {
  let json: unknown;
  try {
    json = extractJson(reply);
  } catch (e) {
    return { ok: false, problem: (e as Error).message };
  }
  const parsed = schema.safeParse(json);
  if (parsed.success) return { ok: true, value: parsed.data };
  const problem = parsed.error.issues
    .slice(0, 3)
    .map((issue) => `${issue.path.join('.')}: ${issue.message}`)
    .join('; ');
  return { ok: false, problem };
}

/**
 * One request whose reply must fit `schema`, and one repair request that shows the model its answer and
 * what was wrong with it. Transport failures pass through unrepaired.
 */
export async function askJson<S extends z.ZodTypeAny>(schema: S, task: AiTask, system: string, userText: string): Promise<z.infer<S>> {
  const ask = { task, system, maxTokens: 14000 };
  const first = await aiChat({ ...ask, messages: [{ role: 'user', content: userText }] });
  const firstCheck = check(schema, first);
  if (firstCheck.ok) return firstCheck.value;

  const second = await aiChat({
    ...ask,
    messages: [
      { role: 'user', content: userText },
      { role: 'assistant', content: first.slice(0, REPAIR_ECHO_LIMIT) },
      { role: 'user', content: `Your JSON was invalid: ${firstCheck.problem}. Reply with ONLY the corrected JSON object.` },
    ],
  });
  const secondCheck = check(schema, second);
  if (secondCheck.ok) return secondCheck.value;
  throw new Error(`the model couldn't produce valid JSON (${secondCheck.problem})`);
}
