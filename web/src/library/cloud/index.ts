export { cloudEnabled, cloudJson, pushDoc, storeCloudDoc, deleteCloudDoc, pushFolders, syncCloud, onPulledDoc, CLOUD_COPY_VERSION } from './cloudSync';
