// The score service: the one writer of the public leaderboard. A score is stored only when the
// game's own verifier (`tenfold --verify`) replays the submitted move log and reaches it; only
// this service holds the database's credentials.
//
//   node server/score_service.js [--port N] [--database URL] [--verifier PATH]
//        [--cache-ms N] [--address-limit N] [--identity-limit N] [--allow-origin URL]
//        [--stdin-watch]
//
// The database's user and password come from TENFOLD_SCORE_DB_USER and TENFOLD_SCORE_DB_PASSWORD
// (never from the command line, which other users of the machine can read).
//
//   POST /identity              -> {token, id}   a new install's identity (keep the token secret)
//   GET  /seed                  -> {seed}        a seed to deal the next game from
//   POST /scores {log, name}    -> {accepted, score, best} or {accepted: false, reason}
//   GET  /top?id=N              -> {top, own, total}
// Authenticated calls carry "Authorization: Bearer TOKEN".
//
// Prints "Score service at http://127.0.0.1:PORT/" once the database is ready.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');

const BOARD = 'userdata_sheets';
const IDENTITIES = 'score_identities';
// A move log is at most 1 MB (the verifier's own bound); a little more for the name.
const kMaxBodyBytes = 1024 * 1024 + 4096;
const kMaxNameCharacters = 32;
// Seeds issued and not yet played, per identity; an older one is dropped.
const kOutstandingSeeds = 4;
// Logs remembered per identity so a resubmission answers as the first time did.
const kRememberedGames = 64;
const kVerifyTimeoutMs = 30000;
const kTopSize = 10;

function argument(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

function numberArgument(name, fallback, min, max) {
  const value = Number(argument(name, String(fallback)));
  if (!Number.isInteger(value) || value < min || value > max) {
    console.error(`${name} must be a whole number from ${min} to ${max}`);
    process.exit(2);
  }
  return value;
}

const config = {
  port: numberArgument('--port', Number(process.env.PORT || 5985), 0, 65535),
  database: argument('--database', 'http://127.0.0.1:5984/').replace(/\/?$/, '/'),
  verifier: argument('--verifier', path.join(__dirname, '..', 'build', 'bin', 'tenfold')),
  cacheMs: numberArgument('--cache-ms', 3000, 0, 600000),
  // Requests per minute.
  addressLimit: numberArgument('--address-limit', 120, 1, 1e9),
  identityLimit: numberArgument('--identity-limit', 12, 1, 1e9),
};

// ---- the database -------------------------------------------------------------------------

const authorization = process.env.TENFOLD_SCORE_DB_USER ?
  'Basic ' + Buffer.from(`${process.env.TENFOLD_SCORE_DB_USER}:` +
                         `${process.env.TENFOLD_SCORE_DB_PASSWORD || ''}`).toString('base64') :
  null;

async function couch(method, where, body) {
  const headers = {'Content-Type': 'application/json', 'Accept': 'application/json'};
  if (authorization) headers.Authorization = authorization;
  const response = await fetch(config.database + where, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  let json = null;
  try { json = text ? JSON.parse(text) : null; } catch (e) { json = null; }
  return {status: response.status, json};
}

const docPath = (db, id) => `${db}/${encodeURIComponent(id)}`;

async function prepareDatabase() {
  for (const db of [BOARD, IDENTITIES]) {
    const made = await couch('PUT', db);
    if (made.status !== 201 && made.status !== 202 && made.status !== 412)
      throw new Error(`cannot create ${db}: ${made.status}`);
  }
}

// ---- rules on the input -------------------------------------------------------------------

// Control, format (the bidi marks among them), separator, surrogate, private and unassigned.
const kRefusedCharacters = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}\p{Cs}\p{Co}\p{Cn}]/u;

function nameProblem(name) {
  if (typeof name !== 'string') return 'the name must be text';
  const characters = [...name].length;
  if (characters < 1 || characters > kMaxNameCharacters) return 'the name must be 1 to 32 characters';
  if (kRefusedCharacters.test(name)) return 'the name holds a control, bidi or format character';
  if (name.trim() !== name || name.trim() === '') return 'the name starts or ends with a space';
  return null;
}

// Token buckets refilled per minute; a key unused for long is forgotten.
class RateLimit {
  constructor(perMinute) { this.perMinute = perMinute; this.buckets = new Map(); }
  take(key) {
    const now = Date.now();
    const bucket = this.buckets.get(key) || {tokens: this.perMinute, at: now};
    bucket.tokens = Math.min(this.perMinute, bucket.tokens + (now - bucket.at) * this.perMinute / 60000);
    bucket.at = now;
    this.buckets.set(key, bucket);
    if (this.buckets.size > 100000) this.forget(now);
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
  }
  forget(now) {
    for (const [key, bucket] of this.buckets)
      if (now - bucket.at > 60000) this.buckets.delete(key);
  }
}
const byAddress = new RateLimit(config.addressLimit);
const byIdentity = new RateLimit(config.identityLimit);

const hash = (text) => crypto.createHash('sha256').update(text).digest('hex');

// ---- the verifier -------------------------------------------------------------------------

const verifyDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tenfold-scores-'));
let running = 0;
const waiting = [];
const kParallel = Math.max(1, os.cpus().length);

function withSlot(task) {
  return new Promise((resolve, reject) => {
    const start = () => {
      running += 1;
      task().then(resolve, reject).finally(() => {
        running -= 1;
        if (waiting.length) waiting.shift()();
      });
    };
    if (running < kParallel) start(); else waiting.push(start);
  });
}

// {accepted, score} or {accepted: false, reason}; throws when the verifier could not run.
function verify(logText) {
  return withSlot(() => new Promise((resolve, reject) => {
    const file = path.join(verifyDir, crypto.randomBytes(12).toString('hex') + '.json');
    fs.writeFileSync(file, logText, {mode: 0o600});
    const child = spawn(config.verifier, ['--verify', file], {stdio: ['ignore', 'pipe', 'pipe']});
    let out = '';
    const keep = (chunk) => { if (out.length < 8192) out += chunk; };
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    const timer = setTimeout(() => child.kill('SIGKILL'), kVerifyTimeoutMs);
    child.on('error', (error) => { clearTimeout(timer); fs.rmSync(file, {force: true}); reject(error); });
    child.on('close', (code) => {
      clearTimeout(timer);
      fs.rmSync(file, {force: true});
      const scored = /^score=(\d+) /m.exec(out);
      const refused = /^refused: (.*)$/m.exec(out);
      if (code === 0 && scored) resolve({accepted: true, score: Number(scored[1])});
      else if ((code === 5 || code === 6) && refused) resolve({accepted: false, reason: refused[1]});
      else reject(new Error(`the verifier stopped (${code})`));
    });
  }));
}

// ---- identities and documents -------------------------------------------------------------

async function identityOf(request) {
  const header = request.headers.authorization || '';
  const match = /^Bearer ([A-Za-z0-9_-]{43})$/.exec(header);
  if (!match) return null;
  const found = await couch('GET', docPath(IDENTITIES, hash(match[1])));
  return found.status === 200 ? found.json : null;
}

// Writes an identity document, reading it again on a conflict; `change` returns false for none.
async function updateIdentity(identity, change) {
  for (let attempt = 0; attempt < 8; attempt += 1) {
    if (change(identity) === false) return identity;
    const put = await couch('PUT', docPath(IDENTITIES, identity._id), identity);
    if (put.status === 201 || put.status === 202) return Object.assign(identity, {_rev: put.json.rev});
    if (put.status !== 409) throw new Error(`identity not written: ${put.status}`);
    identity = (await couch('GET', docPath(IDENTITIES, identity._id))).json;
  }
  throw new Error('identity busy');
}

// Keeps the best: a lower score never replaces a higher one, whatever order writes arrive in.
async function storeBest(id, name, score) {
  for (let attempt = 0; attempt < 8; attempt += 1) {
    const current = await couch('GET', docPath(BOARD, String(id)));
    if (current.status !== 200 && current.status !== 404) throw new Error(`board read ${current.status}`);
    const doc = current.status === 200 ? current.json : {_id: String(id), ID: id, Name: name, Point: 0};
    if (current.status === 200 && doc.Point >= score && doc.Name === name) return doc.Point;
    const best = Math.max(doc.Point || 0, score);
    const next = {_id: String(id), ID: id, Name: name, Point: best};
    if (doc._rev) next._rev = doc._rev;
    const put = await couch('PUT', docPath(BOARD, String(id)), next);
    if (put.status === 201 || put.status === 202) {
      mirror(id, next);
      return best;
    }
    if (put.status !== 409) throw new Error(`board write ${put.status}`);
  }
  throw new Error('board busy');
}

// ---- the board, mirrored ------------------------------------------------------------------

// Every player's best, followed from the database's changes feed: an open answers from memory
// (the top ten and a rank by binary search), whatever the number of players; the mirror is at
// most --cache-ms behind the database and rebuilt from it at start, and again whenever the
// database's sequence goes back (a restarted or restored database numbers its changes anew, and
// a mirror waiting for the old numbers would never see another player's score).
function newBoard() {
  return {
    points: new Map(),  // id -> Point
    names: new Map(),   // id -> Name
    sorted: [],         // every Point, descending
    since: '0',
    ready: false,
  };
}
let board = newBoard();

const sequenceNumber = (seq) => parseInt(String(seq), 10) || 0;

function firstAtMost(point, into = board) {  // index of the first entry <= point, descending
  let lo = 0, hi = into.sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (into.sorted[mid] > point) lo = mid + 1; else hi = mid;
  }
  return lo;
}

function mirror(id, doc, into = board) {
  // A change this copy sees shows in its next answer.
  topCache = null;
  const old = into.points.get(id);
  if (old !== undefined) into.sorted.splice(firstAtMost(old, into), 1);
  if (doc && Number.isInteger(doc.Point) && doc.Point >= 0 && typeof doc.Name === 'string') {
    into.points.set(id, doc.Point);
    into.names.set(id, doc.Name);
    into.sorted.splice(firstAtMost(doc.Point, into), 0, doc.Point);
  } else {
    into.points.delete(id);
    into.names.delete(id);
  }
}

async function followChanges(into) {
  for (;;) {
    const answer = await couch('GET', `${BOARD}/_changes?include_docs=true&limit=5000&since=${encodeURIComponent(into.since)}`);
    if (answer.status !== 200) throw new Error(`changes ${answer.status}`);
    for (const change of answer.json.results) {
      if (change.id.startsWith('_design/')) continue;
      const id = Number(change.id);
      if (!Number.isSafeInteger(id)) continue;
      mirror(id, change.deleted ? null : change.doc, into);
    }
    into.since = String(answer.json.last_seq);
    if (answer.json.results.length < 5000) return;
  }
}

async function keepFollowing() {
  try {
    const info = await couch('GET', BOARD);
    if (info.status !== 200) throw new Error(`board ${info.status}`);
    if (sequenceNumber(info.json.update_seq) < sequenceNumber(board.since)) {
      // Rebuilt aside: opens keep answering from the old mirror until the new one is whole.
      console.error('score service: the database numbers its changes anew; the board is read again');
      const fresh = newBoard();
      await followChanges(fresh);
      fresh.ready = true;
      board = fresh;
      topCache = null;
    }
    await followChanges(board);
    board.ready = true;
  } catch (error) {
    console.error('score service:', error.message);
  }
  setTimeout(keepFollowing, Math.max(200, config.cacheMs)).unref();
}

let topCache = null;  // {at, top}

function topTen() {
  const now = Date.now();
  if (topCache && now - topCache.at < Math.max(500, config.cacheMs) && config.cacheMs > 0) return topCache.top;
  const top = [];
  // The ids holding the ten highest points; ties in id order so every copy answers alike.
  const threshold = board.sorted.length ? board.sorted[Math.min(kTopSize, board.sorted.length) - 1] : 0;
  const candidates = [];
  for (const [id, point] of board.points) if (point >= threshold) candidates.push([id, point]);
  candidates.sort((a, b) => b[1] - a[1] || a[0] - b[0]);
  for (const [id, point] of candidates.slice(0, kTopSize))
    top.push({ID: id, Name: board.names.get(id), Point: point, rank: 1 + firstAtMost(point)});
  topCache = {at: now, top};
  return top;
}

function ownEntry(id) {
  const point = board.points.get(id);
  if (point === undefined) return null;
  return {ID: id, Name: board.names.get(id), Point: point, rank: 1 + firstAtMost(point)};
}

// ---- the requests -------------------------------------------------------------------------

class Refusal extends Error {
  constructor(status, reason) { super(reason); this.status = status; }
}

function readBody(request) {
  return new Promise((resolve, reject) => {
    const declared = Number(request.headers['content-length'] || 0);
    if (declared > kMaxBodyBytes) return reject(new Refusal(413, 'the request is too large'));
    const chunks = [];
    let size = 0;
    request.on('data', (chunk) => {
      size += chunk.length;
      if (size > kMaxBodyBytes) {
        reject(new Refusal(413, 'the request is too large'));
        request.destroy();
      } else {
        chunks.push(chunk);
      }
    });
    request.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    request.on('error', reject);
  });
}

async function newIdentity() {
  for (let attempt = 0; attempt < 8; attempt += 1) {
    const token = crypto.randomBytes(32).toString('base64url');
    // Ids below 2^48 stay exact in every JSON reader.
    const id = crypto.randomInt(1, 2 ** 48 - 1);
    const taken = await couch('GET', docPath(BOARD, String(id)));
    if (taken.status === 200) continue;
    const put = await couch('PUT', docPath(IDENTITIES, hash(token)), {ID: id, seeds: [], games: {}});
    if (put.status === 201 || put.status === 202) return {token, id};
  }
  throw new Error('no identity made');
}

async function submit(request, identityRead) {
  let identity = identityRead;
  const text = await readBody(request);
  let body;
  try { body = JSON.parse(text); } catch (e) { throw new Refusal(400, 'the request is not JSON'); }
  if (!body || typeof body !== 'object' || !body.log || typeof body.log !== 'object')
    throw new Refusal(400, 'the request holds no move log');
  const problem = nameProblem(body.name);
  if (problem) throw new Refusal(400, problem);
  const logText = JSON.stringify(body.log);
  const key = hash(logText);
  const earlier = identity.games && identity.games[key];
  if (earlier) {
    // The same log again: the same answer, and the best stored once (a crash may have come
    // between the verdict and the board).
    if (earlier.accepted) earlier.best = await storeBest(identity.ID, body.name, earlier.score);
    return earlier;
  }
  const seed = typeof body.log.seed === 'string' ? body.log.seed : '';
  // The seed is spent before the replay, bound to this one log: two logs raced from one seed
  // get one verdict. The same log after a crash finds its seed still bound and replays again.
  let claimed = true;
  identity = await updateIdentity(identity, (it) => {
    it.pending = it.pending || {};
    if (it.pending[seed] === key) return false;
    if (!(it.seeds || []).includes(seed)) {
      claimed = false;
      return false;
    }
    it.seeds = it.seeds.filter((s) => s !== seed);
    it.pending[seed] = key;
  });
  if (!claimed) throw new Refusal(403, 'the log was not dealt from a seed this service issued to you');
  let verdict;
  try {
    verdict = await verify(logText);
  } catch (error) {
    // The verifier could not run: the seed is the player's again.
    await updateIdentity(identity, (it) => {
      if (!it.pending || it.pending[seed] !== key) return false;
      delete it.pending[seed];
      it.seeds = [...(it.seeds || []), seed].slice(-kOutstandingSeeds);
    }).catch(() => {});
    throw error;
  }
  // The board first: a crash before the identity is written only lets the same log verify again.
  if (verdict.accepted) verdict.best = await storeBest(identity.ID, body.name, verdict.score);
  await updateIdentity(identity, (it) => {
    if (it.pending) delete it.pending[seed];
    it.games = it.games || {};
    it.games[key] = verdict;
    const keys = Object.keys(it.games);
    for (const old of keys.slice(0, Math.max(0, keys.length - kRememberedGames))) delete it.games[old];
  });
  return verdict;
}

async function route(request, response) {
  const url = new URL(request.url, 'http://localhost');
  const address = request.socket.remoteAddress || '';
  if (!byAddress.take(address)) throw new Refusal(429, 'too many requests from this address');
  const call = `${request.method} ${url.pathname}`;
  if (call === 'GET /top') {
    const id = url.searchParams.get('id');
    if (id !== null && !/^\d{1,16}$/.test(id)) throw new Refusal(400, 'id must be a whole number');
    if (!board.ready) throw new Refusal(503, 'the board is being read');
    return send(response, 200, {top: topTen(), own: id === null ? null : ownEntry(Number(id)),
                                total: board.sorted.length});
  }
  if (call === 'POST /identity') {
    return send(response, 201, await newIdentity());
  }
  if (call === 'GET /seed' || call === 'POST /scores') {
    const identity = await identityOf(request);
    if (!identity) throw new Refusal(401, 'no identity: POST /identity first');
    if (!byIdentity.take(identity._id)) throw new Refusal(429, 'too many requests from this identity');
    if (call === 'GET /seed') {
      const seed = String(crypto.randomInt(0, 2 ** 48 - 1));
      await updateIdentity(identity, (it) => { it.seeds = [...(it.seeds || []), seed].slice(-kOutstandingSeeds); });
      return send(response, 200, {seed});
    }
    const verdict = await submit(request, identity);
    return send(response, verdict.accepted ? 200 : 422, verdict);
  }
  throw new Refusal(404, 'no such call');
}

function send(response, status, body) {
  const text = JSON.stringify(body);
  response.writeHead(status, {'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text),
                              'Cache-Control': 'no-store'});
  response.end(text);
}

// Pages of this machine (the web build under `make web-serve`) and the one site --allow-origin
// names may call the service from the browser; pages of other sites may not.
const kLoopbackOrigin = /^http:\/\/(127\.0\.0\.1|localhost|\[::1\])(:\d+)?$/;
const allowedOrigin = argument('--allow-origin', null);

const server = http.createServer((request, response) => {
  const origin = request.headers.origin;
  if (origin && (kLoopbackOrigin.test(origin) || origin === allowedOrigin)) {
    response.setHeader('Access-Control-Allow-Origin', origin);
    response.setHeader('Access-Control-Allow-Methods', 'GET, POST');
    response.setHeader('Access-Control-Allow-Headers', 'Authorization, Content-Type');
    response.setHeader('Access-Control-Max-Age', '600');
    response.setHeader('Vary', 'Origin');
    if (request.method === 'OPTIONS') {
      response.writeHead(204);
      return response.end();
    }
  }
  route(request, response).catch((error) => {
    if (response.headersSent) return;
    if (error instanceof Refusal) return send(response, error.status, {error: error.message});
    console.error('score service:', error.message);
    send(response, 503, {error: 'try again later'});
  });
});
server.requestTimeout = 60000;
server.headersTimeout = 10000;

async function start() {
  // The database may still be starting (make leaderboard-server starts both).
  for (let attempt = 0; ; attempt += 1) {
    try {
      await prepareDatabase();
      break;
    } catch (error) {
      if (attempt >= 50) throw error;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }
  await keepFollowing();
  server.listen(config.port, '127.0.0.1', () => {
    console.log(`Score service at http://127.0.0.1:${server.address().port}/`);
  });
}

start().catch((error) => {
  console.error('Cannot start the score service:', error.message);
  process.exit(1);
});
server.on('error', (error) => {
  console.error('Cannot listen:', error.message);
  process.exit(1);
});

function stop() {
  fs.rmSync(verifyDir, {recursive: true, force: true});
  server.close(() => process.exit(0));
  setTimeout(() => process.exit(0), 1000).unref();
}
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
if (process.argv.includes('--stdin-watch')) {
  process.stdin.on('end', stop);
  process.stdin.resume();
}
