import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './app/global.css';
import { App } from './app/App';
import { startFrontEnd } from './app/startup';
import { preloadAfterFirstFrame } from './app/lazyParts';

startFrontEnd();
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
preloadAfterFirstFrame();
