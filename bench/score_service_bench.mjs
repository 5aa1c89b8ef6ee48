// The score service under load, on the development database over loopback:
//   node bench/score_service_bench.mjs [--players N] [--clients N] [--seconds N] [--out FILE]
// Fills N players' documents (100,000), measures an open of the board (bytes, milliseconds),
// then runs the clients for the given time, each opening the board and now and then playing a
// bot game from an issued seed and submitting it. Prints the figures and writes them as JSON.
import {spawn, execFile} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

const run = promisify(execFile);
const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
};
const players = Number(option('--players', 100000));
const clients = Number(option('--clients', 200));
const seconds = Number(option('--seconds', 60));
const out = option('--out', join(root, 'build', 'bench', 'score_service.json'));
const bin = process.env.TENFOLD_BIN || join(root, 'build', 'bin', 'tenfold');
const scratch = mkdtempSync(join(tmpdir(), 'tenfold-score-bench-'));
const children = [];

function start(script, args) {
  return new Promise((resolve, reject) => {
    // Their standard input held: they stop with this script, however it ends.
    const child = spawn(process.execPath, ['--max-old-space-size=4096', join(root, 'server', script), ...args,
                                           '--stdin-watch'], {stdio: ['pipe', 'pipe', 'inherit']});
    children.push(child);
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = / at (http:\/\/127\.0\.0\.1:\d+)\//.exec(text);
      if (match) resolve({child, url: match[1]});
    });
    child.on('exit', (code) => reject(new Error(`${script} stopped (${code})`)));
  });
}

const rssKb = (pid) => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
const percentile = (sorted, p) => sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : 0;

try {
  const database = await start('leaderboard_server.js', ['--port', '0']);
  const service = await start('score_service.js', ['--port', '0', '--database', database.url + '/',
                                                   '--verifier', bin, '--address-limit', '1000000000']);
  const dbBefore = rssKb(database.child.pid);

  // The players' documents, as the service writes them.
  let documentBytes = 0;
  const fillStart = Date.now();
  for (let from = 0; from < players; from += 2000) {
    const docs = [];
    for (let i = from; i < Math.min(players, from + 2000); i += 1) {
      const id = 1000000 + i;
      docs.push({_id: String(id), ID: id, Name: `Player ${i}`, Point: (i * 7919) % 5000000});
    }
    const body = JSON.stringify({docs});
    documentBytes += body.length;
    const answer = await fetch(`${database.url}/userdata_sheets/_bulk_docs`,
                               {method: 'POST', headers: {'Content-Type': 'application/json'}, body});
    if (answer.status !== 201) throw new Error(`fill: ${answer.status}`);
    await answer.arrayBuffer();
  }
  const fillSeconds = (Date.now() - fillStart) / 1000;
  const dbAfterFill = rssKb(database.child.pid);
  // The service's mirror catches up with the changes feed.
  const serviceEmpty = rssKb(service.child.pid);
  const mirrorStart = Date.now();
  for (;;) {
    const board = await (await fetch(`${service.url}/top?id=1000001`)).json();
    if (board.total >= players) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const mirrorSeconds = (Date.now() - mirrorStart) / 1000;
  global.gc?.();
  const serviceFilled = rssKb(service.child.pid);
  const dbFilled = rssKb(database.child.pid);

  const opens = [];
  let openBytes = 0;
  for (let i = 0; i < 200; i += 1) {
    const t = performance.now();
    const answer = await fetch(`${service.url}/top?id=${1000000 + ((i * 4999) % players)}`);
    const bytes = (await answer.arrayBuffer()).byteLength;
    opens.push(performance.now() - t);
    openBytes = Math.max(openBytes, bytes);
  }
  opens.sort((a, b) => a - b);

  // The load: every client opens the board in a loop; one open in ten is followed by a game.
  const latencies = {open: [], submit: []};
  let errors = 0;
  const errorKinds = new Map();
  const memory = [];
  const until = Date.now() + seconds * 1000;
  const sampler = setInterval(() => memory.push(rssKb(service.child.pid)), 5000);
  memory.push(rssKb(service.child.pid));
  let games = 0;
  const client = async (n) => {
    const made = await (await fetch(`${service.url}/identity`, {method: 'POST'})).json();
    const auth = {Authorization: `Bearer ${made.token}`};
    // A game every 15 s per client: within the service's limit per identity.
    let nextGame = Date.now() + (n % 15) * 1000;
    for (let round = 0; Date.now() < until; round += 1) {
      const t = performance.now();
      const open = await fetch(`${service.url}/top?id=${made.id}`);
      await open.arrayBuffer();
      latencies.open.push(performance.now() - t);
      if (open.status !== 200) { errors += 1; errorKinds.set(`open ${open.status}`, (errorKinds.get(`open ${open.status}`) || 0) + 1); }
      if (Date.now() < nextGame) continue;
      nextGame += 15000;
      const issued = await fetch(`${service.url}/seed`, {headers: auth});
      const seed = (await issued.json()).seed;
      if (issued.status !== 200) {
        errors += 1;
        errorKinds.set(`seed ${issued.status}`, (errorKinds.get(`seed ${issued.status}`) || 0) + 1);
        continue;
      }
      const dir = join(scratch, `c${n}-${round}`);
      mkdirSync(dir, {recursive: true});
      await run(bin, ['--headless', '--bot', '--seed', seed, '--moves', '40', '--data-dir', dir,
                      '--move-log', join(dir, 'log.json')]);
      const log = JSON.parse(readFileSync(join(dir, 'log.json'), 'utf8'));
      rmSync(dir, {recursive: true, force: true});
      const s = performance.now();
      const posted = await fetch(`${service.url}/scores`, {method: 'POST', headers: {...auth, 'Content-Type': 'application/json'},
                                                          body: JSON.stringify({log, name: `Client ${n}`})});
      const verdict = await posted.json();
      latencies.submit.push(performance.now() - s);
      games += 1;
      if (posted.status !== 200 || verdict.score !== log.score) {
        errors += 1;
        errorKinds.set(`submit ${posted.status}`, (errorKinds.get(`submit ${posted.status}`) || 0) + 1);
      }
    }
  };
  await Promise.all(Array.from({length: clients}, (_, n) => client(n)));
  clearInterval(sampler);
  memory.push(rssKb(service.child.pid));
  for (const list of Object.values(latencies)) list.sort((a, b) => a - b);

  // The development server keeps everything in memory: its growth bounds the data's size.
  const perDocument = (dbAfterFill - dbBefore) * 1024 / players;
  const perIndexed = (dbFilled - dbBefore) * 1024 / players;
  const figures = {
    players, fillSeconds, mirrorSeconds,
    open: {bytes: openBytes, p50ms: percentile(opens, 0.5), p99ms: percentile(opens, 0.99)},
    load: {clients, seconds, opens: latencies.open.length, games, errors, errorKinds: Object.fromEntries(errorKinds),
           openP50ms: percentile(latencies.open, 0.5), openP99ms: percentile(latencies.open, 0.99),
           submitP50ms: percentile(latencies.submit, 0.5), submitP99ms: percentile(latencies.submit, 0.99),
           serviceRssKb: memory},
    // Bytes per player; a million players take as many MB.
    size: {documentJsonBytes: documentBytes / players, devServerBytesPerDocument: perDocument,
           devServerBytesPerIndexedDocument: perIndexed,
           serviceMirrorBytesPerPlayer: (serviceFilled - serviceEmpty) * 1024 / players,
           openBytes},
  };
  mkdirSync(dirname(out), {recursive: true});
  writeFileSync(out, JSON.stringify(figures, null, 2));
  console.log(JSON.stringify(figures, null, 2));
} finally {
  for (const child of children) child.kill('SIGTERM');
  rmSync(scratch, {recursive: true, force: true});
}
