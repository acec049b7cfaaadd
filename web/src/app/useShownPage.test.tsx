// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import { lazyView, type LazyView } from '../shared/lazyView';
import { useShownPage } from './useShownPage';

type TestPage = 'editor' | 'home' | 'landing';

/** Lazy page views whose module loads the test settles one by one. */
function pages() {
  const settle: Partial<Record<TestPage, () => void>> = {};
  const page = (name: TestPage) =>
    lazyView<object>(() => new Promise((resolve) => (settle[name] = () => resolve(() => <i>{name}</i>))), { what: name });
  const views: Partial<Record<TestPage, LazyView<object>>> = { home: page('home'), landing: page('landing') };
  const loaded = async (name: TestPage) => act(async () => settle[name]!());
  return { views, loaded };
}

function Shown({ page, views }: { page: TestPage; views: Partial<Record<TestPage, LazyView<object>>> }) {
  return <>{useShownPage(page, views) ?? 'none'}</>;
}

afterEach(cleanup);

describe('useShownPage', () => {
  it('keeps the page drawn before until the next one has loaded, then switches at once on a later visit', async () => {
    const { views, loaded } = pages();
    const { container, rerender } = render(<Shown page="editor" views={views} />);
    expect(container.textContent).toBe('editor');
    rerender(<Shown page="home" views={views} />);
    expect(container.textContent).toBe('editor');
    await loaded('home');
    expect(container.textContent).toBe('home');
    rerender(<Shown page="editor" views={views} />);
    expect(container.textContent).toBe('editor');
    rerender(<Shown page="home" views={views} />);
    expect(container.textContent).toBe('home');
  });

  it('never draws a page asked for and left before it loaded', async () => {
    const { views, loaded } = pages();
    const { container, rerender } = render(<Shown page="editor" views={views} />);
    rerender(<Shown page="home" views={views} />);
    rerender(<Shown page="landing" views={views} />);
    await loaded('home');
    expect(container.textContent).toBe('editor');
    await loaded('landing');
    expect(container.textContent).toBe('landing');
  });

  it('draws nothing at first while the first page loads', async () => {
    const { views, loaded } = pages();
    const { container } = render(<Shown page="landing" views={views} />);
    expect(container.textContent).toBe('none');
    await loaded('landing');
    expect(container.textContent).toBe('landing');
  });
});
