// A page holding only the markup sanitiser, built by its tests, so they can call it in a real browser DOM.
import { cleanHtml, cleanSvg } from '../src/shared/safeMarkup';

Object.assign(window, { harness: { cleanHtml, cleanSvg } });
document.getElementById('root')!.textContent = 'ready';
