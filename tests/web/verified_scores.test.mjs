// The web build's leaderboard on a score service (the page's `scores` parameter): the page gets
// its identity and reads the verified board through fetch, across origins, and shows another
// player's verified game on its podium and its own entry without a rank before its first game.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';
import {openPhone} from './browser.mjs';
import {startLeaderboardServer} from './leaderboard_server.mjs';
import {serve} from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.TENFOLD_WEB_BUILD ?? join(here, '..', '..', 'build-web');
const shotDir = join(buildDir, 'test-shots');
// The service verifies with the native game (make test builds it before the browser tests).
const verifier = process.env.TENFOLD_BIN ?? join(here, '..', '..', 'build', 'bin', 'tenfold');

const node = (page, path) => page.evaluate((p) => window.tenfold.node(p), path);

async function until(what, probe, timeout = 15000) {
  let last;
  for (const start = Date.now(); Date.now() - start < timeout;) {
    last = await probe();
    if (last.done) return last.value;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last ${JSON.stringify(last?.value)}`);
}

describe('the web build\'s leaderboard on a score service', {skip: !existsSync(verifier) &&
    `no native game to verify with at ${verifier} (make build)`}, () => {
  let site, servers, phone, scratch;
  before(async () => {
    mkdirSync(shotDir, {recursive: true});
    scratch = mkdtempSync(join(tmpdir(), 'tenfold-web-scores-'));
    servers = await startLeaderboardServer({verifier});
    site = await serve(buildDir);
    phone = await openPhone();
  });
  after(async () => {
    await phone?.close();
    site?.server.close();
    servers?.stop();
    if (scratch) rmSync(scratch, {recursive: true, force: true});
  });

  it('shows another player\'s verified game and the page\'s own entry', async () => {
    // Another player, through the service as the desktop game talks to it.
    const call = async (method, where, token, body) => {
      const headers = {'Content-Type': 'application/json'};
      if (token) headers.Authorization = `Bearer ${token}`;
      const answer = await fetch(servers.scoresUrl + where, {method, headers,
        body: body === undefined ? undefined : JSON.stringify(body)});
      return {status: answer.status, json: await answer.json()};
    };
    const bea = (await call('POST', 'identity')).json;
    const {seed} = (await call('GET', 'seed', bea.token)).json;
    execFileSync(verifier, ['--headless', '--bot', '--seed', seed, '--moves', '40', '--data-dir', scratch,
                            '--move-log', join(scratch, 'log.json')], {stdio: 'ignore'});
    const log = JSON.parse(readFileSync(join(scratch, 'log.json'), 'utf8'));
    const posted = await call('POST', 'scores', bea.token, {log, name: 'Bea'});
    assert.equal(posted.status, 200, JSON.stringify(posted.json));

    const page = phone.page;
    await page.goto(`${site.url}?scores=${encodeURIComponent(servers.scoresUrl)}`);
    await until('Home', async () => {
      const s = await page.evaluate(() => window.tenfold.state());
      return {done: s.ready && s.scene === 'Home', value: s};
    });
    await page.waitForTimeout(500);
    await phone.touchTap(await node(page, 'LeaderboardButton'));
    await page.waitForTimeout(800);
    for (let i = 0; i < 16; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('Dee Web');
    await phone.touchTap(await node(page, 'AgreeButton'));
    await until('the verified game on the podium', async () => {
      const first = await node(page, 'Podium/Top1/Name');
      return {done: first.text === 'Bea' && first.active, value: first};
    });
    assert.equal((await node(page, 'Podium/Top1/Score')).text, String(log.score));
    assert.equal((await node(page, 'CurrentUserRank/NoRank/Name')).text, 'Dee Web');
    assert.ok(!(await node(page, 'LoadError')).active, 'the board loaded');
    await page.screenshot({path: join(shotDir, 'leaderboard-scores.png')});
    // The page has its own identity on the service; only Bea has a verified game.
    assert.ok(phone.log.some((line) => /Verified scores: this install is player \d+/.test(line)),
              phone.log.join('\n'));
    assert.equal((await call('GET', 'top')).json.total, 1);
    const faults = phone.log.filter((line) => /page error|Aborted|RuntimeError/.test(line));
    assert.deepEqual(faults, []);
  });
});
