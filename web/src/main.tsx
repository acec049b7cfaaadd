import { createRoot } from 'react-dom/client';
import { CURRENT_DOC_VERSION } from '@vantrel/document';

function App() {
  return <main id="app">vantrel · document format {CURRENT_DOC_VERSION}</main>;
}

createRoot(document.getElementById('root')!).render(<App />);
