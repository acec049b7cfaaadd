export { cloudEnabled, cloudJson, pushDoc, storeCloudDoc, deleteCloudDoc, pushFolders, syncCloud, onPulledDoc } from './cloudSync';
