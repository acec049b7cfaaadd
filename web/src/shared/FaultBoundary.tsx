import { Component, type ReactNode } from 'react';

/** How a part's boundary names the part and puts it right. */
export interface PartFault {
  /** The part as the message names it, e.g. "the copilot chat". */
  what: string;
  /**
   * Clears the part's stored state (the owner's own action), under the button's label. Without it the
   * button only draws the part again.
   */
  reset?: { label: string; run: () => void };
  /** The class of the element that takes the part's place, so the message sits where the part was. */
  frame?: string;
}

interface Props extends PartFault {
  children?: ReactNode;
}

/**
 * Keeps a fault while drawing one part inside it: in its place a short message and a reset, while the
 * rest of the page, the canvas and the open document go on. A fault that persists across renders
 * (stored state the part cannot draw) comes back on every try until its state is reset.
 */
export class FaultBoundary extends Component<Props, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  private retry = () => {
    this.props.reset?.run();
    this.setState({ failed: false });
  };

  render() {
    if (!this.state.failed) return this.props.children;
    const { what, reset, frame } = this.props;
    const message = (
      <div className="part-fault" role="alert">
        <b>Couldn't show {what}</b>
        <p>Something in it went wrong; your diagram is untouched.</p>
        <button type="button" className="btn btn-mini" onClick={this.retry}>
          {reset?.label ?? 'try again'}
        </button>
      </div>
    );
    return frame ? <div className={frame}>{message}</div> : message;
  }
}
