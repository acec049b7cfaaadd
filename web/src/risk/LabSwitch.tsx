import './lab.css';
import { useUi } from '../store/useUi';
import { closeLab, openLab } from './labClient';

/** "Run" opens the lab and starts a run; while the lab is open, "Lab" closes it. */
export function LabSwitch() {
  const open = useUi((s) => s.lab.open);
  return (
    <button
      className={open ? 'btn btn-diffing lab-switch' : 'btn btn-accent lab-switch'}
      title="run this diagram as real processes (vostrik lab)"
      onClick={() => (open ? closeLab() : void openLab())}
    >
      <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
        {open ? <rect x="1.5" y="1.5" width="7" height="7" rx="1" fill="currentColor" /> : <path d="M2 1.2v7.6L8.6 5z" fill="currentColor" />}
      </svg>
      {open ? 'Lab' : 'Run'}
    </button>
  );
}
