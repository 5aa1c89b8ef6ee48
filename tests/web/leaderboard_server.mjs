// The development leaderboard server (server/leaderboard_server.js) on a free loopback port for
// a test; it ends when the test's process closes its standard input, or on stop().
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const kBanner = 'Leaderboard server at ';
const kScoresBanner = 'Score service at ';

/**
 * Resolves to {url, scoresUrl, stop()} once the server has printed its address. With a
 * `verifier` (the native game binary) the score service runs beside it, as `make
 * leaderboard-server` has it, and `scoresUrl` names it.
 */
export function startLeaderboardServer({verifier} = {}) {
  if (!existsSync(join(root, 'node_modules', 'express-pouchdb')))
    throw new Error('the leaderboard server\'s node packages are missing: run `make node-deps`');
  const args = [join(root, 'server', 'leaderboard_server.js'), '--port', '0', '--stdin-watch'];
  if (verifier) args.push('--scores-port', '0', '--verifier', verifier);
  const child = spawn(process.execPath, args, {stdio: ['pipe', 'pipe', 'inherit']});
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
    const address = (banner) => {
      const at = out.indexOf(banner);
      const end = out.indexOf('\n', at);
      return at < 0 || end < 0 ? null : out.slice(at + banner.length, end).trim();
    };
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const url = address(kBanner);
      const scoresUrl = address(kScoresBanner);
      if (!url || (verifier && !scoresUrl)) return;
      clearTimeout(timer);
      resolve({
        url,
        scoresUrl,
        stop() {
          child.stdin.end();
          child.kill();
        },
      });
    });
  });
}
