import { useRef } from 'react';
import type { KeyboardEvent } from 'react';
import { useDoc } from '../store/useDoc';

/**
 * One undo step per gesture on a range control, by pointer or by keyboard: the first change of a
 * gesture records the undo point, later changes join it. A press or a fresh key-down starts a
 * gesture; releasing the pointer or the key, or leaving the control, ends it. A press that moves
 * nothing records nothing.
 */
export function useSliderGesture() {
  const recorded = useRef(false);
  const end = () => {
    recorded.current = false;
  };
  return {
    /** Runs one change of the control's value inside the current gesture. */
    change(apply: () => void): void {
      if (!recorded.current) useDoc.getState().snapshot();
      recorded.current = true;
      apply();
    },
    handlers: {
      onPointerDown: end,
      onPointerUp: end,
      onKeyDown: (e: KeyboardEvent) => {
        if (!e.repeat) end();
      },
      onKeyUp: end,
      onBlur: end,
    },
  };
}
