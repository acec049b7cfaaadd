export { cloudEnabled, cloudJson, pushDoc, storeCloudDoc, deleteCloudDoc, pushFolders, syncCloud } from './cloudSync';
