// A PouchDB server speaking CouchDB's HTTP API, for developing and testing the leaderboard.
// Data lives in memory and goes with the process. Listens on 127.0.0.1 only.
//
//   node server/leaderboard_server.js [--port N] [--no-rules] [--scores-port N [--verifier PATH]]
//        [--data-file FILE]
//   node server/leaderboard_server.js --print-rules
//
// --port 0 takes any free port (default 5984); --no-rules leaves the rules out, as on a server
// nobody has set up, where any client may write anything. --data-file keeps the databases in
// FILE between runs (read at start, written when stopped), so a restart keeps them as a CouchDB
// restart does; without it they go with the process.
//
// Prints "Leaderboard server at http://127.0.0.1:PORT/" once the rules are installed, then
// serves until stopped (SIGTERM, SIGINT, or its standard input closing when --stdin-watch).
'use strict';

const rules = require('./leaderboard_rules');

const DATABASE = 'userdata_sheets';

function argument(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

// The rules as JSON, to install on a production server by hand (see the README); needs none
// of the server's packages, so it works in a clean clone.
if (process.argv.includes('--print-rules')) {
  console.log(JSON.stringify(rules, null, 2));
  process.exit(0);
}

// Loaded only to serve: the rules above work without them.
const express = require('express');
const PouchDB = require('pouchdb-core')
  .plugin(require('pouchdb-adapter-memory'))
  .plugin(require('pouchdb-mapreduce'))
  .plugin(require('pouchdb-replication'));
const expressPouchDB = require('express-pouchdb');

const port = Number(argument('--port', process.env.PORT || '5984'));
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('--port must be 0 to 65535');
  process.exit(2);
}

const MemoryPouchDB = PouchDB.defaults({adapter: 'memory'});
const app = express();
// Pages served from this machine (the web build's tests, `make web-serve`) call the server from
// their own origin; pages of other sites get no such permission.
const kLoopbackOrigin = /^http:\/\/(127\.0\.0\.1|localhost|\[::1\])(:\d+)?$/;
app.use((request, response, next) => {
  const origin = request.headers.origin;
  if (origin && kLoopbackOrigin.test(origin)) {
    response.set({
      'Access-Control-Allow-Origin': origin,
      'Access-Control-Allow-Methods': 'GET, PUT, POST, DELETE',
      'Access-Control-Allow-Headers': 'Authorization, Content-Type',
      'Access-Control-Max-Age': '600',
      'Vary': 'Origin',
    });
    if (request.method === 'OPTIONS') return response.sendStatus(204);
  }
  next();
});
// The leaderboard's databases are made here at start; a client's create-on-first-use PUT of one
// is answered as CouchDB answers for a database that exists and never reaches PouchDB, whose
// handling of it can stop this server; nor may a client delete one.
const kDatabases = [DATABASE, 'score_identities'];
app.use((request, response, next) => {
  const match = /^\/([^/?]+)\/?(\?.*)?$/.exec(request.url);
  let name = null;
  try { name = match ? decodeURIComponent(match[1]) : null; } catch (e) { name = null; }
  if (!kDatabases.includes(name)) return next();
  if (request.method === 'PUT')
    return response.status(412).json({error: 'file_exists', reason: 'The database exists.'});
  if (request.method === 'DELETE')
    return response.status(403).json({error: 'forbidden', reason: 'Databases are kept by the server.'});
  next();
});
app.use('/', expressPouchDB(MemoryPouchDB, {
  mode: 'minimumForPouchDB',
  overrideMode: {include: ['validation', 'routes/security']},
  inMemoryConfig: true,
  logPath: '/dev/null',
}));

const dataFile = argument('--data-file', null);

async function createDatabases() {
  let kept = {};
  if (dataFile && require('fs').existsSync(dataFile))
    kept = JSON.parse(require('fs').readFileSync(dataFile, 'utf8'));
  for (const name of kDatabases) {
    const db = new MemoryPouchDB(name);
    await db.info();
    // The documents come back with their revisions: a writer's next update still matches.
    if (Array.isArray(kept[name]) && kept[name].length)
      await db.bulkDocs(kept[name], {new_edits: false});
  }
}

async function keepDatabases() {
  if (!dataFile) return;
  const kept = {};
  for (const name of kDatabases) {
    const all = await new MemoryPouchDB(name).allDocs({include_docs: true});
    kept[name] = all.rows.map((row) => row.doc);
  }
  const fs = require('fs');
  fs.writeFileSync(dataFile + '.tmp', JSON.stringify(kept));
  fs.renameSync(dataFile + '.tmp', dataFile);
}

async function installRules() {
  const db = new MemoryPouchDB(DATABASE);
  const current = await db.get(rules._id).catch(() => null);
  await db.put(Object.assign({}, rules, current ? {_rev: current._rev} : {}));
}

const server = app.listen(port, '127.0.0.1', () => {
  const ready = createDatabases().then(
      () => (process.argv.includes('--no-rules') ? undefined : installRules()));
  ready.then(() => {
    const address = server.address();
    console.log(`Leaderboard server at http://127.0.0.1:${address.port}/`);
    startScoreService(`http://127.0.0.1:${address.port}/`);
  }, (error) => {
    console.error('Cannot install the leaderboard rules:', error);
    process.exit(1);
  });
});
server.on('error', (error) => {
  console.error('Cannot listen:', error.message);
  process.exit(1);
});

// With --scores-port, the score service runs beside the database as its one client that
// holds credentials (here: none, the development server has no admins), and stops with it.
let scoreService = null;
function startScoreService(database) {
  const port = argument('--scores-port', null);
  if (port === null) return;
  const args = [require('path').join(__dirname, 'score_service.js'), '--port', port,
                '--database', database];
  const verifier = argument('--verifier', null);
  if (verifier) args.push('--verifier', verifier);
  scoreService = require('child_process').spawn(process.execPath, args, {stdio: 'inherit'});
  scoreService.on('exit', (code) => {
    if (code) console.error(`The score service stopped (${code})`);
    scoreService = null;
  });
}

function stop() {
  if (scoreService) scoreService.kill('SIGTERM');
  server.close();
  const exit = () => process.exit(0);
  keepDatabases().then(exit, (error) => {
    console.error('Cannot keep the databases:', error.message);
    process.exit(1);
  });
  setTimeout(exit, 5000).unref();
}
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
// A test that starts the server holds its standard input; when the test ends, so does this.
if (process.argv.includes('--stdin-watch')) {
  process.stdin.on('end', stop);
  process.stdin.resume();
}
