// The web build's leaderboard on the development document server: the page reads what another
// client wrote there, writes its own score there and trims the board, through fetch.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';
import {openPhone} from './browser.mjs';
import {startLeaderboardServer} from './leaderboard_server.mjs';
import {serve} from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.TENFOLD_WEB_BUILD ?? join(here, '..', '..', 'build-web');
const shotDir = join(buildDir, 'test-shots');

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

describe('the web build\'s leaderboard on a document server', () => {
  let site, leaderboard, phone;
  before(async () => {
    mkdirSync(shotDir, {recursive: true});
    leaderboard = await startLeaderboardServer();
    site = await serve(buildDir);
    phone = await openPhone();
  });
  after(async () => {
    await phone?.close();
    site?.server.close();
    leaderboard?.stop();
  });

  it('lists a document another client wrote, and stores the page\'s own', async () => {
    const db = `${leaderboard.url}userdata_sheets`;
    // Another player's entries, written straight to the server. JSON.stringify writes the lone
    // surrogate as the escape \ud800, which the adapter reads as U+FFFD.
    for (const [id, name, point] of [[4242, 'Bea', 99999], [4343, 'Cy\ud800', 5000]]) {
      const put = await fetch(`${db}/${id}`, {
        method: 'PUT', headers: {'Content-Type': 'application/json'},
        body: JSON.stringify({ID: id, Name: name, Point: point})});
      assert.ok(put.ok, `the other client's write: ${put.status} ${await put.text()}`);
    }
    const page = phone.page;
    await page.goto(`${site.url}?documents=${encodeURIComponent(leaderboard.url)}`);
    await until('Home', async () => {
      const s = await page.evaluate(() => window.tenfold.state());
      return {done: s.ready && s.scene === 'Home', value: s};
    });
    await page.waitForTimeout(500);
    await phone.touchTap(await node(page, 'LeaderboardButton'));
    await page.waitForTimeout(800);
    assert.ok((await node(page, 'NameInputDialog')).active, 'a first visit asks for a name');
    for (let i = 0; i < 16; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('Dee Web');
    await phone.touchTap(await node(page, 'AgreeButton'));

    const top = await until('the other client\'s entries on the podium', async () => {
      const [first, second] = [await node(page, 'Podium/Top1/Name'),
                               await node(page, 'Podium/Top2/Name')];
      return {done: first.text === 'Bea' && first.active, value: [first, second]};
    });
    assert.equal((await node(page, 'Podium/Top1/Score')).text, '99999');
    assert.equal(top[1].text, 'Cy\ufffd', 'a broken name from another client is mended');
    await page.screenshot({path: join(shotDir, 'leaderboard-server.png')});

    const own = await until('the page\'s entry on the server', async () => {
      const all = await (await fetch(`${db}/_all_docs?include_docs=true`)).json();
      const mine = all.rows.map((r) => r.doc).find((d) => d.Name === 'Dee Web');
      return {done: !!mine, value: mine};
    });
    assert.equal(own._id, String(own.ID), 'the page wrote a document the server\'s rules accept');
    assert.equal(own.Point, 0);
  });

  it('trims the server\'s board to the top ten in one batch', async () => {
    const db = `${leaderboard.url}userdata_sheets`;
    // Twelve more entries from another client: with the three there, fifteen, the page's own
    // (0 points) last. Ranks 11 to 15 go, its own among them.
    const docs = [];
    for (let k = 1; k <= 12; ++k) docs.push({_id: String(5000 + k), ID: 5000 + k, Name: `p${k}`, Point: 100 * k});
    const bulk = await fetch(`${db}/_bulk_docs`, {
      method: 'POST', headers: {'Content-Type': 'application/json'}, body: JSON.stringify({docs})});
    assert.ok(bulk.ok, `the other client's writes: ${bulk.status}`);
    const page = phone.page;
    await page.reload();
    await until('Home', async () => {
      const s = await page.evaluate(() => window.tenfold.state());
      return {done: s.ready && s.scene === 'Home', value: s};
    });
    await page.waitForTimeout(500);
    await phone.touchTap(await node(page, 'LeaderboardButton'));
    const expected = ['4242', '4343', ...[5, 6, 7, 8, 9, 10, 11, 12].map((k) => String(5000 + k))];
    const left = await until('the trim', async () => {
      const all = await (await fetch(`${db}/_all_docs`)).json();
      const ids = all.rows.map((r) => r.id).filter((id) => !id.startsWith('_design/')).sort();
      return {done: ids.length === 10, value: ids};
    });
    assert.deepEqual(left, expected.sort());
    assert.equal((await node(page, 'CurrentUserRank/NoRank/Name')).text, 'Dee Web',
                 'the page shows its own entry without a rank');
    const faults = phone.log.filter((line) => /page error|Aborted|RuntimeError/.test(line));
    assert.deepEqual(faults, []);
  });
});
