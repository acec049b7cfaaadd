export { cloudEnabled, cloudJson, pushDoc, deleteCloudDoc, pushFolders, syncCloud } from './cloudSync';
