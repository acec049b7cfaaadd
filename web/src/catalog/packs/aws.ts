import { definePackIcons, type IconPack, type PackIconRow } from '../icon';
import { AWS_ART } from './aws.art';

export const AWS_ROWS: readonly PackIconRow[] = [
  ['aws.ec2', 'EC2', 'server', ['instance', 'compute', 'virtual-server']],
  ['aws.s3', 'S3', 'storage', ['bucket', 'object-storage']],
  ['aws.lambda', 'Lambda', 'lambda', ['function', 'serverless', 'faas']],
  ['aws.rds', 'RDS', 'database', ['postgres', 'mysql', 'relational']],
  ['aws.aurora', 'Aurora', 'database', ['aurora-postgres', 'aurora-mysql']],
  ['aws.dynamodb', 'DynamoDB', 'nosql', ['dynamo', 'keyvalue']],
  ['aws.sqs', 'SQS', 'queue', ['queue', 'message-queue']],
  ['aws.sns', 'SNS', 'pubsub', ['notification', 'topic', 'fanout']],
  ['aws.kinesis', 'Kinesis', 'stream', ['stream', 'firehose']],
  ['aws.apigw', 'API Gateway', 'gateway', ['api', 'rest']],
  ['aws.cloudfront', 'CloudFront', 'cdn', ['cdn', 'edge', 'distribution']],
  ['aws.eks', 'EKS', 'k8s', ['kubernetes']],
  ['aws.elasticache', 'ElastiCache', 'cache', ['redis', 'memcached']],
  ['aws.route53', 'Route 53', 'dns', ['dns', 'domain']],
  ['aws.elb', 'Elastic Load Balancing', 'lb', ['alb', 'nlb', 'load-balancer']],
  ['aws.stepfunctions', 'Step Functions', 'orchestrator', ['workflow', 'state-machine', 'sfn']],
  ['aws.cloudwatch', 'CloudWatch', 'metrics', ['monitoring', 'metrics', 'logs']],
];

export const PACK: IconPack = { id: 'aws', name: 'AWS', icons: definePackIcons('AWS', '0 0 64 64', AWS_ROWS, AWS_ART) };
