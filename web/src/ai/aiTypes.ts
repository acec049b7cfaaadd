export interface ChatMessage {
  role: 'system' | 'user' | 'assistant';
  content: string;
}

/** What kind of work a request is; only the built-in service reads it. */
export type AiTask = 'draft' | 'review' | 'discuss' | 'thread';

export interface AiRequest {
  task: AiTask;
  system?: string;
  /** In conversation order, normally without system entries. */
  messages: ChatMessage[];
  /** Defaults to 8000. */
  maxTokens?: number;
}

export type AiProvider = 'local' | 'byok' | 'ours';

export interface AiSettings {
  provider: AiProvider;
  byokUrl: string;
  /** Empty when none. */
  byokKey: string;
  /** Empty means no model is sent. */
  byokModel: string;
}

export interface LocalModelSettings {
  url: string;
  /** Empty when none. */
  key: string;
}
