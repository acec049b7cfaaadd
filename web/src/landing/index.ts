export { LandingPage, startDiagramming } from './LandingPage';
