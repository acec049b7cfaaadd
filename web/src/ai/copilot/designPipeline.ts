import { askJson } from '../askJson';
import { ApproachesSchema, IrDesignSchema, ReviewVerdictSchema, type Approach, type DesignIr } from './copilotSchemas';
import { APPROACHES_PROMPT, DESIGN_PROMPT, REVIEW_PROMPT } from './copilotPrompts';

/** One obvious architecture for a requirement, or two or three genuinely different ones. */
export async function proposeApproaches(requirement: string): Promise<Approach[]> {
  const reply = await askJson(ApproachesSchema, 'discuss', APPROACHES_PROMPT, requirement);
  return reply.approaches;
}

export interface DesignResult {
  ir: DesignIr;
  /** The reviewer's findings when it asked for a revision; empty otherwise. */
  notes: string[];
}

/**
 * Drafts a design, has it reviewed and revises it once when the reviewer asks. Only the draft can fail the
 * call: a failed review or revision leaves the draft standing.
 */
export async function designSystem(requirement: string, approach: Approach | null, progress: (text: string) => void): Promise<DesignResult> {
  let base = `Requirement: ${requirement}`;
  if (approach) base += `\nChosen approach: ${approach.title} — ${approach.summary}`;

  progress('designing…');
  let ir = await askJson(IrDesignSchema, 'draft', DESIGN_PROMPT, base);
  let notes: string[] = [];
  try {
    progress('judging the design…');
    const review = await askJson(ReviewVerdictSchema, 'review', REVIEW_PROMPT, `${base}\n\nProposed design JSON:\n${JSON.stringify(ir)}`);
    const findings = review.findings ?? [];
    if (review.verdict === 'revise' && findings.length > 0) {
      notes = findings;
      progress('revising after review…');
      ir = await askJson(
        IrDesignSchema,
        'draft',
        DESIGN_PROMPT,
        `${base}\n\nYour previous design:\n${JSON.stringify(ir)}\n\nA reviewer found these issues — fix them, keep everything else:\n${findings.map((f) => `- ${f}`).join('\n')}`,
      );
    }
  } catch {
    // The review pass improves a design; without it the draft is still a design.
  }
  return { ir, notes };
}
