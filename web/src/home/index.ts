export { HomePage } from './HomePage';
export { timeAgo } from './homeView';
export { AdminButton, AccountArea } from './HomeHeader';
