// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { waitFor } from '@testing-library/react';
import { accountDialog } from '../account';
import { advisorPanel } from '../ai/advisor';
import { copilotChat } from '../ai';
import { labPanel } from '../risk';
import { mindmapCanvas } from '../canvas';
import { PAGE_VIEWS, preloadAfterFirstFrame } from './lazyParts';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('preloadAfterFirstFrame', () => {
  it('waits for the first frame and the task after it, then loads every lazy view', async () => {
    const views = [...Object.values(PAGE_VIEWS), accountDialog, copilotChat, advisorPanel, labPanel, mindmapCanvas];
    let frame: FrameRequestCallback | undefined;
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    vi.stubGlobal('requestAnimationFrame', (fn: FrameRequestCallback) => ((frame = fn), 1));
    preloadAfterFirstFrame();
    expect(vi.getTimerCount()).toBe(0);
    // The frame callback runs before the paint: the loads start in the task it queues.
    frame!(0);
    expect(vi.getTimerCount()).toBe(1);
    expect(views.every((v) => v.loaded() === null)).toBe(true);
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
    await waitFor(() => expect(views.filter((v) => v.loaded() === null)).toEqual([]), { timeout: 20_000 });
  }, 30_000);
});
