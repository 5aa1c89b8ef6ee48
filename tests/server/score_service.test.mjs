// The score service on the development database, with the real game binary as its verifier
// and the real bot's games as the players' games.
//   node --test tests/server/score_service.test.mjs   (TENFOLD_BIN names the game binary)
import {spawn, execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import {test, after} from 'node:test';
import assert from 'node:assert/strict';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const bin = process.env.TENFOLD_BIN || join(root, 'build', 'bin', 'tenfold');
const scratch = mkdtempSync(join(tmpdir(), 'tenfold-score-test-'));
const children = [];
after(() => {
  for (const child of children) child.kill('SIGTERM');
  rmSync(scratch, {recursive: true, force: true});
});

function start(script, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [join(root, 'server', script), ...args, '--stdin-watch'],
                        {stdio: ['pipe', 'pipe', 'inherit']});
    children.push(child);
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = / at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (match) resolve({child, url: match[1]});
    });
    child.on('exit', (code) => reject(new Error(`${script} stopped (${code})`)));
  });
}

const database = await start('leaderboard_server.js', ['--port', '0']);
let service = await start('score_service.js', [
  '--port', '0', '--database', database.url, '--verifier', bin, '--cache-ms', '0',
  '--identity-limit', '30', '--address-limit', '100000']);

async function callAt(url, method, where, {token, body, raw} = {}) {
  const headers = {'Content-Type': 'application/json'};
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(url.replace(/\/$/, "") + where, {method, headers,
    body: raw !== undefined ? raw : body === undefined ? undefined : JSON.stringify(body)});
  return {status: response.status, json: await response.json().catch(() => null)};
}
const call = (method, where, options) => callAt(service.url, method, where, options);

// A bot game dealt from the seed the service issued: its move log.
let games = 0;
function botLog(seed, moves = 60) {
  const dir = join(scratch, `game${games++}`);
  execFileSync(bin, ['--headless', '--bot', '--seed', seed, '--moves', String(moves), '--data-dir', dir,
                     '--move-log', join(dir, 'log.json')], {stdio: 'ignore'});
  return JSON.parse(readFileSync(join(dir, 'log.json'), 'utf8'));
}

async function player(name) {
  const made = await call('POST', '/identity');
  assert.equal(made.status, 201);
  return {name, ...made.json};
}

async function play(p, moves) {
  const seed = await call('GET', '/seed', {token: p.token});
  assert.equal(seed.status, 200);
  const log = botLog(seed.json.seed, moves);
  const posted = await call('POST', '/scores', {token: p.token, body: {log, name: p.name}});
  assert.equal(posted.status, 200, JSON.stringify(posted.json));
  assert.equal(posted.json.score, log.score);
  return {log, posted};
}

test('two players and twenty see the same verified top ten and their own rank', async () => {
  const players = [];
  for (let i = 0; i < 22; i += 1) players.push(await player(`Player ${i}`));
  const scores = new Map();
  for (const [i, p] of players.entries()) {
    const {log} = await play(p, 20 + 7 * i);
    scores.set(p.id, log.score);
    if (i === 1 || i === 21) {
      const expected = [...scores.entries()].sort((a, b) => b[1] - a[1]).slice(0, 10);
      const seen = [];
      for (const q of players.slice(0, i + 1)) {
        const board = await call('GET', `/top?id=${q.id}`);
        assert.equal(board.status, 200);
        seen.push(JSON.stringify(board.json.top));
        assert.deepEqual(board.json.top.map((e) => [e.ID, e.Point]), expected);
        assert.equal(board.json.total, i + 1);
        const above = [...scores.values()].filter((s) => s > scores.get(q.id)).length;
        assert.equal(board.json.own.rank, above + 1);
        assert.equal(board.json.own.Point, scores.get(q.id));
      }
      assert.equal(new Set(seen).size, 1);
    }
  }
});

test('a resubmitted log counts once; a lower score keeps the best', async () => {
  const p = await player('Again');
  const best = await play(p, 80);
  const again = await call('POST', '/scores', {token: p.token, body: {log: best.log, name: p.name}});
  assert.equal(again.status, 200);
  assert.deepEqual(again.json, best.posted.json);
  const lower = await play(p, 10);
  assert.ok(lower.log.score < best.log.score);
  assert.equal(lower.posted.json.best, best.log.score);
  const board = await call('GET', `/top?id=${p.id}`);
  assert.equal(board.json.own.Point, best.log.score);
});

test('what no honest game sends is refused, and nobody writes another player', async () => {
  const a = await player('Alice');
  const b = await player('Bob');
  const {log} = await play(b, 30);
  const seed = async (p) => (await call('GET', '/seed', {token: p.token})).json.seed;
  const cases = [
    ['one point more', async () => ({...botLog(await seed(a), 30), score: undefined}), 422, null],
    ['a seed never issued', async () => botLog('12345', 20), 403, /seed/],
    ['a seed issued to another player', async () => botLog(await seed(b), 20), 403, /seed/],
    ['2^53 points', async () => ({...botLog(await seed(a), 20), score: 2 ** 53}), 422, /score/],
  ];
  for (const [name, make, status, reason] of cases) {
    const l = await make();
    if (l.score === undefined) l.score = botLog(l.seed, 30).score + 1;
    const posted = await call('POST', '/scores', {token: a.token, body: {log: l, name: 'Alice'}});
    assert.equal(posted.status, status, `${name}: ${JSON.stringify(posted.json)}`);
    if (reason) assert.match(JSON.stringify(posted.json), reason, name);
  }
  // Bob's log under Alice's identity, naming Bob's id: Bob's entry stays his.
  const taken = await call('POST', '/scores',
                           {token: a.token, body: {log, name: 'Mallory', id: b.id, ID: b.id}});
  assert.equal(taken.status, 403);
  const names = [['', 400], ['x'.repeat(33), 400], ['a\u202eb', 400], ['a\u0007', 400],
                 ['\u200bx', 400]];
  for (const [name, status] of names) {
    const l = botLog(await seed(a), 10);
    const posted = await call('POST', '/scores', {token: a.token, body: {log: l, name}});
    assert.equal(posted.status, status, JSON.stringify(name));
  }
  // A 1 MB name is refused as a name; a body beyond the bound is not even read.
  for (const [size, status] of [[1 << 20, 400], [2 << 20, 413]]) {
    const huge = await call('POST', '/scores', {token: a.token, raw: JSON.stringify({log, name: 'x'.repeat(size)})});
    assert.equal(huge.status, status, String(size));
  }
  const nobody = await call('POST', '/scores', {body: {log, name: 'x'}});
  assert.equal(nobody.status, 401);
  const board = await call('GET', `/top?id=${b.id}`);
  assert.equal(board.json.own.Name, 'Bob');
  assert.equal(board.json.own.Point, log.score);
});

test('two logs raced from one seed get one verdict', async () => {
  const p = await player('Racer');
  const seed = (await call('GET', '/seed', {token: p.token})).json.seed;
  const logs = [botLog(seed, 15), botLog(seed, 40)];
  const posted = await Promise.all(logs.map((log) => call('POST', '/scores', {token: p.token, body: {log, name: p.name}})));
  assert.deepEqual(posted.map((a) => a.status).sort(), [200, 403], JSON.stringify(posted.map((a) => a.json)));
  const won = logs[posted.findIndex((a) => a.status === 200)];
  assert.equal((await call('GET', `/top?id=${p.id}`)).json.own.Point, won.score);
});

test('a burst of submissions from one identity is cut off', async () => {
  const p = await player('Burst');
  const statuses = [];
  for (let i = 0; i < 40; i += 1)
    statuses.push((await call('POST', '/scores', {token: p.token, body: {log: {seed: '1'}, name: 'Burst'}})).status);
  assert.ok(statuses.includes(429), statuses.join(','));
  assert.ok(statuses.slice(-5).every((s) => s === 429));
});

test('the development database survives every request a client can send', async () => {
  const requests = [['PUT', 'userdata_sheets'], ['PUT', 'userdata_sheets/'], ['PUT', 'userdata%5Fsheets'],
                    ['DELETE', 'userdata_sheets'], ['PUT', 'score_identities'], ['DELETE', 'score_identities']];
  for (const [method, where] of requests) {
    const answer = await fetch(database.url + where, {method});
    assert.ok(answer.status === 412 || answer.status === 403, `${method} ${where}: ${answer.status}`);
  }
  const info = await fetch(database.url + 'userdata_sheets');
  assert.equal(info.status, 200);
  const board = await call('GET', '/top');
  assert.equal(board.status, 200);
  assert.ok(board.json.total > 0);
});

test('a service killed mid-submission loses and doubles nothing', async () => {
  const p = await player('Crash');
  const seed = (await call('GET', '/seed', {token: p.token})).json.seed;
  const log = botLog(seed, 200);
  const body = JSON.stringify({log, name: p.name});
  const cut = fetch(service.url + 'scores', {method: 'POST', body,
    headers: {'Content-Type': 'application/json', Authorization: `Bearer ${p.token}`}}).catch((e) => e);
  // Killed while its verifier replays the game.
  await new Promise((resolve) => setTimeout(resolve, 40));
  service.child.kill('SIGKILL');
  assert.ok((await cut) instanceof Error);
  const again = await start('score_service.js', ['--port', '0', '--database', database.url, '--verifier', bin,
                                                 '--cache-ms', '0']);
  service.url = again.url;
  service.child = again.child;
  for (let i = 0; i < 2; i += 1) {
    const posted = await call('POST', '/scores', {token: p.token, body: {log, name: p.name}});
    assert.equal(posted.status, 200, JSON.stringify(posted.json));
    assert.equal(posted.json.best, log.score);
  }
  const board = await call('GET', `/top?id=${p.id}`);
  assert.equal(board.json.own.Point, log.score);
});

test('a database restarted under the running service loses no accepted score', async () => {
  // A database of its own, kept in a file across the restart as a CouchDB keeps its data.
  const file = join(scratch, 'restart.json');
  const serviceArgs = (url) => ['--port', '0', '--database', url, '--verifier', bin, '--cache-ms', '0',
                                '--identity-limit', '30', '--address-limit', '100000'];
  let db = await start('leaderboard_server.js', ['--port', '0', '--data-file', file]);
  const port = new URL(db.url).port;
  const running = await start('score_service.js', serviceArgs(db.url));
  const at = (url) => ({
    identity: async (name) => ({name, ...(await callAt(url, 'POST', '/identity')).json}),
    game: async (p, moves) => botLog((await callAt(url, 'GET', '/seed', {token: p.token})).json.seed, moves),
    post: (p, log) => callAt(url, 'POST', '/scores', {token: p.token, body: {log, name: p.name}}),
    top: (p) => callAt(url, 'GET', `/top?id=${p.id}`),
  });
  const one = at(running.url);
  const ada = await one.identity('Ada');
  // Each better game rewrites Ada's document: the database has counted more changes before
  // the restart than it numbers after it.
  let adaLog = null;
  for (const moves of [10, 25, 40, 60, 90]) {
    const log = await one.game(ada, moves);
    assert.equal((await one.post(ada, log)).status, 200);
    if (!adaLog || log.score > adaLog.score) adaLog = log;
  }
  const bob = await one.identity('Bob');
  const bobLog = await one.game(bob, 60);

  const stopped = new Promise((resolve) => db.child.once('exit', resolve));
  db.child.kill('SIGTERM');
  await stopped;
  // Down: Bob's game is not taken (the game keeps it and sends it again), the board still opens.
  const refused = await one.post(bob, bobLog);
  assert.equal(refused.status, 503, JSON.stringify(refused.json));
  const meanwhile = await one.top(ada);
  assert.equal(meanwhile.status, 200);
  assert.equal(meanwhile.json.own.Point, adaLog.score);

  db = await start('leaderboard_server.js', ['--port', port, '--data-file', file]);
  const again = await one.post(bob, bobLog);
  assert.equal(again.status, 200, JSON.stringify(again.json));
  assert.equal(again.json.score, bobLog.score);
  // Another copy of the service, started after the restart, takes a third player's game; the
  // copy that ran through the restart follows the database's new numbering and shows it.
  const second = await start('score_service.js', serviceArgs(db.url));
  const two = at(second.url);
  const cy = await two.identity('Cy');
  const cyLog = await two.game(cy, 30);
  assert.equal((await two.post(cy, cyLog)).status, 200);
  let board = null;
  for (let i = 0; i < 50; i += 1) {
    board = (await one.top(cy)).json;
    if (board.own) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(board.own, 'the running copy never saw the third game');
  assert.equal(board.own.Point, cyLog.score);
  assert.equal(board.total, 3);
  for (const [p, log] of [[ada, adaLog], [bob, bobLog]])
    assert.equal((await one.top(p)).json.own.Point, log.score, p.name);
});

test('pages of this machine may call the service from a browser, pages of other sites may not', async () => {
  const ask = (origin) => fetch(service.url + 'top', {method: 'OPTIONS', headers: {
    Origin: origin, 'Access-Control-Request-Method': 'POST',
    'Access-Control-Request-Headers': 'authorization'}});
  const local = await ask('http://127.0.0.1:8080');
  assert.equal(local.status, 204);
  assert.equal(local.headers.get('access-control-allow-origin'), 'http://127.0.0.1:8080');
  assert.match(local.headers.get('access-control-allow-headers'), /Authorization/);
  const other = await ask('https://evil.example.com');
  assert.equal(other.headers.get('access-control-allow-origin'), null);
});
