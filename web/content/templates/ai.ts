import type { TemplateSource } from '../authoring';

export const AI: TemplateSource[] = [
  {
    slug: 'agentic-ai-platform',
    title: 'Agentic AI platform with tools and guardrails',
    description:
      'A platform for LLM agents that plan and call tools: an orchestrator loop, a tool gateway with permissions, memory stores, guardrails and full tracing of every step.',
    blurb:
      'An agent that can call tools can also call the wrong one, loop forever or leak data, and nobody can tell afterwards why it did what it did. The orchestrator runs each agent as a bounded loop of plan, act and observe with a step and token budget. Every tool call passes a tool gateway that checks the agent permissions, asks a human for approval on risky actions and records the call. Short-term context and long-term memory live in separate stores, guardrails screen inputs and outputs, and traces capture every step.',
    patterns: [
      ['Bounded agent loop', 'Each run has a step, time and token budget and stops when it is spent.'],
      ['Tool gateway', 'All tool calls pass one place that checks scopes and rate limits.'],
      ['Human approval', 'Irreversible actions such as refunds wait for a person to approve.'],
      ['Guardrails', 'Inputs and outputs are screened for injection and data leaks.'],
      ['Step tracing', 'Every prompt, tool call and result is traced for replay and review.'],
    ],
    name: 'Agents — tools with guardrails',
    purpose:
      'Let LLM agents carry out multi-step tasks with real tools while every action stays within its permissions, risky actions wait for a human and every step can be audited.',
    nodes: {
      user: ['user', 'User', 0, 1, 'asks for a task'],
      guard: ['firewall', 'Guardrails', 1, 1, 'injection, PII screening'],
      orchestrator: ['orchestrator', 'Agent orchestrator', 2, 1, 'plan → act → observe', {
        w: 170,
        notes: 'Runs the agent as a loop with a hard budget of twenty steps and stops with a summary when it is spent.',
      }],
      llm: ['llm', 'LLM', 2, 0, 'planning model'],
      memory: ['vectordb', 'Long-term memory', 3, 0, 'per user, pgvector'],
      tools: ['gateway', 'Tool gateway', 3, 1, 'scopes, rate limits', { patterns: ['stateless'] }],
      approvals: ['users', 'Approvers', 3, 2, 'refunds, deletions'],
      crm: ['erp', 'CRM tools', 4, 0, 'read, update tickets'],
      payments: ['payment', 'Refund tool', 4, 1, 'requires approval', { color: 'red' }],
      traces: ['tracing', 'Agent traces', 2, 2, 'every step, replayable'],
    },
    edges: [
      ['user', 'guard', 'task'],
      ['guard', 'orchestrator', 'clean'],
      ['orchestrator', 'llm', 'plan', { sides: 'tb', dir: 'both' }],
      ['orchestrator', 'tools', 'call'],
      ['llm', 'memory', 'recall'],
      ['tools', 'crm', 'scoped', { patterns: ['authenticated'] }],
      ['tools', 'payments', 'approved', { patterns: ['idempotent'] }],
      ['tools', 'approvals', 'approve?', { sides: 'bt', style: 'dashed' }],
      ['orchestrator', 'traces', 'trace', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Controlled actions', 'red', ['tools', 'crm', 'payments']]],
    notes: [
      [['The model proposes, the gateway disposes:', 'no tool call bypasses scopes or approval.'], 'red'],
    ],
  },
  {
    slug: 'llm-serving-gateway',
    title: 'LLM serving gateway across providers',
    description:
      'A gateway in front of hosted and self-hosted language models with routing by cost and quality, semantic caching, token quotas, fallbacks and usage tracking.',
    blurb:
      'Every team calling language models directly means scattered keys, surprise bills and an outage whenever one provider has a bad day. The gateway gives one API to all models: it authenticates the team, enforces token quotas, checks a semantic cache for near-duplicate prompts, and routes each request to the cheapest model that meets its quality tier. Provider errors and rate limits fail over to another provider or to a self-hosted model, and token counts per team feed cost dashboards.',
    patterns: [
      ['Model router', 'Requests go to the cheapest model that meets their quality tier.'],
      ['Semantic cache', 'Near-duplicate prompts are answered from cached completions.'],
      ['Provider failover', 'Errors and 429s fall through to a second provider or our own GPUs.'],
      ['Token quotas', 'Each team has a monthly token budget enforced per request.'],
      ['Streaming responses', 'Tokens stream to the caller as they are generated.'],
    ],
    name: 'LLM gateway — one API, many models',
    purpose:
      'Give every team one API to many language models with predictable cost, cached repeats, quotas per team and automatic failover when a provider is slow or down.',
    nodes: {
      apps: ['server', 'Internal apps', 0, 1, 'one SDK, one key'],
      gateway: ['gateway', 'LLM gateway', 1, 1, 'auth, quotas, routing', {
        patterns: ['stateless', 'autoscale'],
        notes: 'Authenticates the team, checks its token quota, looks up the semantic cache and then routes by quality tier.',
      }],
      cache: ['vectordb', 'Semantic cache', 1, 0, 'similarity ≥ 0.97'],
      quotas: ['ratelimiter', 'Token quotas', 1, 2, 'per team, per month'],
      providerA: ['llm', 'Provider A', 2, 0, 'frontier tier'],
      providerB: ['llm', 'Provider B', 2, 1, 'standard tier'],
      selfHosted: ['gpu', 'Self-hosted', 2, 2, 'vLLM, fallback tier', { patterns: ['autoscale'] }],
      usage: ['analytics', 'Usage & cost', 3, 1, 'tokens by team'],
    },
    edges: [
      ['apps', 'gateway', 'complete', { animated: true }],
      ['gateway', 'cache', 'similar?', { sides: 'tb' }],
      ['gateway', 'quotas', 'budget', { sides: 'bt' }],
      ['gateway', 'providerA', 'frontier', { patterns: ['timeout'] }],
      ['gateway', 'providerB', 'standard', { patterns: ['timeout', 'fallback'] }],
      ['gateway', 'selfHosted', 'fallback', { style: 'dashed', patterns: ['fallback'] }],
      ['providerB', 'usage', 'tokens', { style: 'dashed' }],
    ],
    notes: [
      [['A 429 from one provider is a reroute,', 'not an outage.'], 'amber'],
    ],
  },
  {
    slug: 'mlops-training-serving',
    title: 'MLOps from training to online serving',
    description:
      'An MLOps platform that turns features and labelled data into versioned models, validates and registers them, and serves them online with monitoring for drift.',
    blurb:
      'Models trained in notebooks rarely survive contact with production: features differ between training and serving, nobody knows which data made which model, and accuracy quietly decays. This platform computes features once into an offline and an online store, trains on scheduled pipelines that log data, code and parameters, and registers models only after validation against the current champion. Serving loads a registered version behind a canary, and monitoring compares live inputs and predictions with training to flag drift.',
    patterns: [
      ['Feature store', 'One definition fills offline training sets and online lookups.'],
      ['Reproducible training', 'Each run records data snapshot, code version and parameters.'],
      ['Model registry', 'Only validated models are registered and promoted by stage.'],
      ['Champion-challenger', 'A new model must beat the current one before it serves.'],
      ['Drift monitoring', 'Live feature and prediction distributions are compared with training.'],
    ],
    name: 'MLOps — train, register, serve',
    purpose:
      'Train models reproducibly from the same features used in serving, promote only models that beat the champion, and notice drift in production before users do.',
    nodes: {
      sources: ['datalake', 'Raw data', 0, 1, 'events, labels'],
      features: ['featurestore', 'Feature store', 1, 1, 'offline + online', { w: 170 }],
      pipeline: ['orchestrator', 'Training pipeline', 2, 0, 'Kubeflow, nightly'],
      trainers: ['training', 'GPU training', 3, 0, 'distributed', { patterns: ['autoscale'] }],
      registry: ['registry', 'Model registry', 4, 0, 'versions, stages'],
      serving: ['inference', 'Online serving', 4, 1, 'canary 5 %', {
        patterns: ['canary', 'autoscale'],
        notes: 'Loads the registered version behind a canary; the previous champion stays warm for an instant rollback.',
      }],
      app: ['server', 'Product service', 3, 1, 'asks for predictions'],
      monitor: ['metrics', 'Drift monitor', 4, 2, 'PSI on features'],
    },
    edges: [
      ['sources', 'features', 'compute'],
      ['features', 'pipeline', 'train set'],
      ['pipeline', 'trainers', 'run'],
      ['trainers', 'registry', 'register'],
      ['registry', 'serving', 'promote', { sides: 'bt' }],
      ['app', 'serving', 'predict', { patterns: ['timeout', 'fallback'] }],
      ['features', 'app', 'online', { sides: 'rl' }],
      ['serving', 'monitor', 'samples', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Training', 'purple', ['pipeline', 'trainers']], ['Serving', 'green', ['serving', 'monitor']]],
    notes: [
      [['Same feature code for training and serving:', 'no skew between the two.'], 'purple'],
    ],
  },
  {
    slug: 'production-rag-platform',
    title: 'Production retrieval-augmented generation',
    description:
      'A RAG system in production: document ingestion and chunking, embeddings in a vector store, hybrid retrieval with reranking, grounded answers and an evaluation loop.',
    blurb:
      'A chatbot over company documents is only useful if its answers come from the documents and say where. Ingestion parses, chunks and embeds documents with their permissions into a vector index and a keyword index. At question time, the query service retrieves candidates from both, filters them by what the asking user may see, reranks them and passes the best chunks to the model with instructions to cite. Answers, sources and user feedback are logged and scored offline so that retrieval changes are measured, not guessed.',
    patterns: [
      ['Chunk and embed', 'Documents are split by structure and embedded with their metadata.'],
      ['Hybrid retrieval', 'Vector and keyword results are merged before reranking.'],
      ['Permission filtering', 'Only chunks the asking user may read reach the model.'],
      ['Grounded generation', 'The model answers from retrieved chunks and cites them.'],
      ['Offline evaluation', 'A question set scores retrieval and answers on every change.'],
    ],
    name: 'RAG — answers with sources',
    purpose:
      'Answer employee questions from company documents with citations, only from documents the asking user may read, and measure answer quality on every change.',
    nodes: {
      docs: ['filesystem', 'Document sources', 0, 0, 'wiki, drive, tickets'],
      ingest: ['etl', 'Ingestion', 1, 0, 'parse, chunk, ACLs'],
      embed: ['embedding', 'Embedder', 2, 0, 'batch, 1024 dims'],
      vectors: ['vectordb', 'Vector index', 3, 0, 'HNSW, ACL metadata', { patterns: ['replicated'] }],
      keywords: ['search', 'Keyword index', 3, 2, 'BM25'],
      user: ['user', 'Employee', 0, 1, 'asks a question'],
      query: ['server', 'Query service', 2, 1, 'retrieve, filter, rerank', {
        notes: 'Merges vector and keyword hits, drops chunks the user may not read and keeps the best eight for the model.',
      }],
      llm: ['llm', 'Answer model', 4, 1, 'cites chunk ids'],
      evals: ['analytics', 'Evaluation', 1, 2, 'golden set, feedback'],
    },
    edges: [
      ['docs', 'ingest', 'sync'],
      ['ingest', 'embed', 'chunks'],
      ['embed', 'vectors', 'upsert'],
      ['user', 'query', 'question'],
      ['query', 'vectors', 'top 50', { patterns: ['timeout'] }],
      ['query', 'keywords', 'top 50', { patterns: ['timeout'] }],
      ['query', 'llm', 'grounded prompt', { sides: 'rl' }],
      ['query', 'evals', 'log', { sides: 'bt', style: 'dashed' }],
    ],
    boxes: [['Ingestion', 'blue', ['ingest', 'embed']]],
    notes: [
      [['No citation, no answer:', 'the model must point at a retrieved chunk.'], 'green'],
    ],
  },
];
