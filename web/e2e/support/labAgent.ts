import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';

/** The lab agent built with the shell (bash scripts/build.sh). */
export const LAB_AGENT = resolve(__dirname, '../../../build/shell/lab-agent/vostrik');
/** The port the editor's lab client calls: fixed by the client, so a test waits while another run holds it. */
export const LAB_PORT = 7099;

export interface RunningAgent {
  process: ChildProcess;
  /** Ends the agent and waits until it has gone (and the port is free again). */
  stop(): Promise<void>;
}

function startOnce(allowOrigin: string): Promise<RunningAgent | null> {
  return new Promise((ok, fail) => {
    const child = spawn(LAB_AGENT, ['-serve', '-port', String(LAB_PORT), '-allow-origin', allowOrigin], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    // Never leave an agent holding the port after this test process ends, whatever its tests did.
    const orphanGuard = () => child.kill('SIGTERM');
    process.once('exit', orphanGuard);
    const exited = new Promise<void>((done) =>
      child.once('exit', () => {
        process.off('exit', orphanGuard);
        done();
      }),
    );
    child.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      if (out.includes('listening on')) {
        ok({
          process: child,
          stop: async () => {
            if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
            await exited;
          },
        });
      }
    });
    child.once('error', fail);
    // Exit status 1: the port is taken, by an agent of another test run.
    child.once('exit', (code) => (code === 1 ? ok(null) : fail(new Error(`lab agent exited with ${code}: ${out}`))));
  });
}

/** Starts the lab agent on 127.0.0.1:7099 for pages of `allowOrigin`, waiting while the port is taken. */
export async function startLabAgent(allowOrigin: string, waitMs = 120_000): Promise<RunningAgent> {
  if (!existsSync(LAB_AGENT)) throw new Error(`${LAB_AGENT} is missing: build it with bash scripts/build.sh`);
  const deadline = Date.now() + waitMs;
  for (;;) {
    const agent = await startOnce(allowOrigin);
    if (agent) return agent;
    if (Date.now() > deadline) throw new Error(`127.0.0.1:${LAB_PORT} stayed taken for ${waitMs} ms`);
    await new Promise((r) => setTimeout(r, 250));
  }
}
