// Prints the canonical text of a document file, or why the file is refused (exit status 1).
// Usage: npm run -w web/document canon -- FILE
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { ZodError } from 'zod';
import { parseDocument, stringifyDocument } from './documentText';

function describe(error: unknown): string {
  if (error instanceof ZodError) {
    return error.issues.map((issue) => `${issue.path.join('.') || '(document)'}: ${issue.message}`).join('\n');
  }
  return error instanceof Error ? error.message : String(error);
}

function main(args: string[]): number {
  if (args.length !== 1) {
    process.stderr.write('usage: canon FILE\n');
    return 2;
  }
  // npm runs workspace scripts inside the package; a relative path means the caller's directory.
  const file = resolve(process.env.INIT_CWD ?? process.cwd(), args[0]);
  let text: string;
  try {
    text = readFileSync(file, 'utf8');
  } catch (e) {
    process.stderr.write(`${args[0]}: cannot read: ${describe(e)}\n`);
    return 1;
  }
  try {
    process.stdout.write(stringifyDocument(parseDocument(text)));
    return 0;
  } catch (e) {
    process.stderr.write(`${args[0]}: not a valid vantrel document\n${describe(e)}\n`);
    return 1;
  }
}

process.exitCode = main(process.argv.slice(2));
