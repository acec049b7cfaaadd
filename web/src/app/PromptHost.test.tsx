// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { PromptHost } from './PromptHost';
import { askConfirm, askText, tell, usePrompt } from '../shared/prompt';

afterEach(() => {
  cleanup();
  usePrompt.getState().finish(null);
});

function host() {
  render(<PromptHost />);
}

/** Opens a request inside act; the pending answer comes back wrapped so awaiting the helper does not wait for it. */
async function open<T>(start: () => Promise<T>): Promise<{ answer: Promise<T> }> {
  let answer!: Promise<T>;
  await act(async () => {
    answer = start();
  });
  return { answer };
}

const field = () => document.querySelector<HTMLInputElement>('input.auth-input')!;
const escape = () => act(() => void fireEvent.keyDown(window, { key: 'Escape' }));

describe('askText', () => {
  it('shows the initial text selected and resolves it on Enter', async () => {
    host();
    const { answer } = await open(() => askText('Rename', { initial: 'checkout', placeholder: 'name' }));
    const input = field();
    expect(document.activeElement).toBe(input);
    expect(input.value).toBe('checkout');
    expect([input.selectionStart, input.selectionEnd]).toEqual([0, 8]);
    expect(input.placeholder).toBe('name');
    fireEvent.keyDown(input, { key: 'Enter' });
    await expect(answer).resolves.toBe('checkout');
    expect(document.querySelector('.modal-veil')).toBeNull();
  });

  it('keeps OK disabled and ignores Enter while the text is blank; cancel answers null', async () => {
    host();
    const { answer } = await open(() => askText('Name'));
    fireEvent.change(field(), { target: { value: '   ' } });
    expect(screen.getByText('OK').closest('button')!.disabled).toBe(true);
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(usePrompt.getState().req).not.toBeNull();
    fireEvent.click(screen.getByText('cancel'));
    await expect(answer).resolves.toBeNull();
  });

  it('trims the answer', async () => {
    host();
    const { answer } = await open(() => askText('Name'));
    fireEvent.change(field(), { target: { value: '  Ada  ' } });
    fireEvent.click(screen.getByText('OK'));
    await expect(answer).resolves.toBe('Ada');
  });

  it('settles an earlier request with null when a second one opens', async () => {
    host();
    const { answer: first } = await open(() => askText('First'));
    const { answer: confirm } = await open(() => askConfirm('Sure?'));
    const { answer: second } = await open(() => askText('Second'));
    await expect(first).resolves.toBeNull();
    await expect(confirm).resolves.toBe(false);
    expect(screen.getByText('Second')).toBeTruthy();
    fireEvent.change(field(), { target: { value: 'x' } });
    fireEvent.click(screen.getByText('OK'));
    await expect(second).resolves.toBe('x');
  });
});

describe('askConfirm and tell', () => {
  it.each([
    [undefined, 'Delete', 'btn btn-danger'],
    [true, 'Delete', 'btn btn-danger'],
    [false, 'OK', 'btn btn-primary-cta'],
  ])('danger %s shows %s', async (danger, label, cls) => {
    host();
    const { answer } = await open(() => askConfirm('Delete folder?', 'Its documents move up.', danger));
    expect(screen.getByText('Its documents move up.')).toBeTruthy();
    const button = screen.getByText(label);
    expect(button.className).toBe(cls);
    fireEvent.click(button);
    await expect(answer).resolves.toBe(true);
  });

  it('answers false on Escape, and Escape dismisses a message', async () => {
    host();
    const { answer: confirm } = await open(() => askConfirm('Sure?'));
    await escape();
    await expect(confirm).resolves.toBe(false);
    const { answer: told } = await open(() => tell("Couldn't open file", "That file isn't a valid vantrel document."));
    expect(screen.getByText("That file isn't a valid vantrel document.")).toBeTruthy();
    await escape();
    await expect(told).resolves.toBeUndefined();
    expect(usePrompt.getState().req).toBeNull();
  });

  it('Enter dismisses a message wherever the focus is, but does not confirm', async () => {
    host();
    const { answer: confirm } = await open(() => askConfirm('Sure?'));
    await act(() => void fireEvent.keyDown(window, { key: 'Enter' }));
    expect(usePrompt.getState().req).not.toBeNull();
    await escape();
    await expect(confirm).resolves.toBe(false);

    const button = document.body.appendChild(document.createElement('button'));
    button.focus();
    const { answer: told } = await open(() => tell("Couldn't open file", 'gone.vantrel'));
    const enter = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    await act(() => void button.dispatchEvent(enter));
    await expect(told).resolves.toBeUndefined();
    expect(enter.defaultPrevented).toBe(true);  // the focused button is not pressed as well
    expect(usePrompt.getState().req).toBeNull();
    button.remove();
  });

  it('cancels on a pointer-down on the veil but not inside the dialog', async () => {
    host();
    const { answer } = await open(() => askConfirm('Sure?', 'body text'));
    fireEvent.pointerDown(screen.getByText('body text'));
    fireEvent.pointerDown(document.querySelector('.modal-head')!);
    expect(usePrompt.getState().req).not.toBeNull();
    await act(() => void fireEvent.pointerDown(document.querySelector('.modal-veil')!));
    await expect(answer).resolves.toBe(false);
  });
});
