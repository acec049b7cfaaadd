import { definePackIcons, type IconPack, type PackIconRow } from '../icon';
import { AZURE_ART } from './azure.art';

export const AZURE_ROWS: readonly PackIconRow[] = [
  ['azure.vm', 'Virtual Machine', 'vm', ['azure-vm', 'instance']],
  ['azure.storage', 'Storage Account', 'storage', ['blob', 'adls', 'object-storage']],
  ['azure.functions', 'Functions', 'lambda', ['azure-function', 'serverless']],
  ['azure.sql', 'SQL Database', 'database', ['azure-sql', 'mssql']],
  ['azure.cosmos', 'Cosmos DB', 'nosql', ['cosmosdb', 'document-db']],
  ['azure.servicebus', 'Service Bus', 'queue', ['queue', 'topics']],
  ['azure.eventhub', 'Event Hubs', 'stream', ['streaming', 'ingestion']],
  ['azure.aks', 'AKS', 'k8s', ['kubernetes']],
  ['azure.frontdoor', 'Front Door', 'cdn', ['cdn', 'edge']],
  ['azure.redis', 'Cache for Redis', 'cache', ['azure-redis']],
  ['azure.apim', 'API Management', 'gateway', ['apim', 'api-gateway']],
  ['azure.keyvault', 'Key Vault', 'vault', ['secrets', 'kms']],
  ['azure.monitor', 'Monitor', 'metrics', ['app-insights', 'monitoring']],
];

export const PACK: IconPack = {
  id: 'azure',
  name: 'Azure',
  icons: definePackIcons('Azure', '0 0 18 18', AZURE_ROWS, AZURE_ART),
};
