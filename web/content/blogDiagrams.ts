import type { DiagramSource } from './authoring';

/** The blog's example diagrams, by file name. */
export const BLOG_SOURCES: Record<string, DiagramSource> = {};
