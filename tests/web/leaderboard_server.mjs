// The development leaderboard server (server/leaderboard_server.js) on a free loopback port for
// a test; it ends when the test's process closes its standard input, or on stop().
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const kBanner = 'Leaderboard server at ';

/** Resolves to {url, stop()} once the server has printed its address. */
export function startLeaderboardServer() {
  if (!existsSync(join(root, 'node_modules', 'express-pouchdb')))
    throw new Error('the leaderboard server\'s node packages are missing: run `make node-deps`');
  const child = spawn(process.execPath,
                      [join(root, 'server', 'leaderboard_server.js'), '--port', '0', '--stdin-watch'],
                      {stdio: ['pipe', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`the leaderboard server did not start: ${out}`));
    }, 30000);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the leaderboard server ended (${code}): ${out}`));
    });
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const at = out.indexOf(kBanner);
      const end = out.indexOf('\n', at);
      if (at < 0 || end < 0) return;
      clearTimeout(timer);
      resolve({
        url: out.slice(at + kBanner.length, end).trim(),
        stop() {
          child.stdin.end();
          child.kill();
        },
      });
    });
  });
}
