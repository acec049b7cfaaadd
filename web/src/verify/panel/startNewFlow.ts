import { askText } from '../../shared/prompt';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';

/** Asks for a name, adds an empty flow, opens it for editing and records its steps from the canvas. */
export async function startNewFlow(setEditing: (id: string) => void): Promise<void> {
  const name = await askText('Name the flow (the business journey)', { initial: 'Place order' });
  if (name === null) return;
  const id = useDoc.getState().addFlow({ name, steps: [] });
  if (!useDoc.getState().doc.flows?.[id]) return;
  setEditing(id);
  useUi.getState().setFlowRec(id);
}
