export interface AdminStats {
  totals: { users: number; verified: number; active7: number; docs: number; shares: number };
  window: number;
  eventTotals: { name: string; count: number }[];
  report: ({ day: string } & Record<string, number | string | undefined>)[];
  aiByProvider: BarRow[];
  exportsByFormat: BarRow[];
  packsByVendor: BarRow[];
  countries: BarRow[];
}

export interface BarRow {
  k: string;
  count: number;
}

export interface AdminUser {
  id: string;
  email: string;
  name?: string;
  isAdmin: boolean;
  verified: boolean;
  createdAt: string;
  lastActive: string;
  docCount: number;
  aiCalls: number;
  country?: string;
}

export interface AdminDoc {
  id: string;
  name: string;
  owner: string;
  ownerId: string;
  kind: string;
  createdAt: string;
  modifiedAt: string;
  nodeCount: number;
  edgeCount: number;
  score: number;
  signals: Record<string, boolean>;
}

export interface AuditEntry {
  created_at: string;
  admin_email: string;
  action: string;
  target?: string;
  detail?: string;
}

export interface NewsletterSubscriber {
  email: string;
  source: string;
  created_at: string;
  unsubscribed_at?: string;
}
