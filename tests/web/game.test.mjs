// The web build in headless Chromium: the page starts the game, a finger plays the tutorial's
// first piece, and a reload resumes from the browser's storage.
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, statSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';
import {openPhone} from './browser.mjs';
import {kHeldPieceLift, node, placeFreePiece, playTutorialFromStepTwo, waitFor} from './play.mjs';
import {decodePng} from './png.mjs';
import {serve} from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.TENFOLD_WEB_BUILD ?? join(here, '..', '..', 'build-web');
const shotDir = join(buildDir, 'test-shots');
const kLetterbox = [13, 16, 48];


// Runs `change` on the page's IndexedDB copy of the data folder (files by their path) and
// resolves to the paths stored there after it.
const storedFiles = (page, change = null) => page.evaluate((changeText) => new Promise((done, fail) => {
  const open = indexedDB.open('/data');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const transaction = open.result.transaction('FILE_DATA', 'readwrite');
    const store = transaction.objectStore('FILE_DATA');
    if (changeText) (0, eval)(changeText)(store);
    const keys = store.getAllKeys();
    transaction.oncomplete = () => done(keys.result);
    transaction.onerror = () => fail(transaction.error);
  };
}), change && change.toString());

describe('the web build', () => {
  let server, url, phone;
  before(async () => {
    for (const file of ['index.html', 'tenfold.js', 'tenfold.wasm'])
      assert.ok(statSync(join(buildDir, file)).size > 0, `${file} is built`);
    mkdirSync(shotDir, {recursive: true});
    ({server, url} = await serve(buildDir));
    phone = await openPhone();
  });
  after(async () => {
    await phone?.close();
    server?.close();
  });

  it('loads and reaches the Game scene from Home', async (t) => {
    const loadStart = Date.now();
    await phone.page.goto(url);
    const home = await waitFor(phone.page, 'the Home scene',
                               (s) => s.ready && s.scene === 'Home' && s.firstFrameMs > 0);
    t.diagnostic(`first frame ${home.firstFrameMs.toFixed(0)} ms after navigation ` +
                 `(${Date.now() - loadStart} ms by the test's clock)`);
    const play = await node(phone.page, 'PlayButton');
    assert.ok(play.found && play.active, 'the play button is shown');
    const icon = await phone.page.evaluate(async () => {
      const link = document.querySelector('link[rel="icon"]');
      const response = await fetch(link.href);
      return {type: response.headers.get('content-type'), size: (await response.arrayBuffer()).byteLength};
    });
    assert.deepEqual([icon.type, icon.size > 1000], ['image/png', true], 'the page has the game\'s icon');
    await phone.page.waitForTimeout(500);  // past the scene's entrance
    await phone.touchTap(play);
    const game = await waitFor(phone.page, 'the Game scene', (s) => s.scene === 'Game' && !s.loading);
    assert.equal(game.tutorialStep, 1, 'a first visit starts the tutorial');
    assert.equal(game.score, 0);
  });

  it('plays the first tutorial piece by touch and shows the score', async (t) => {
    const page = phone.page;
    await page.waitForTimeout(1000);  // the piece pops in and the hand appears
    const piece = await node(page, 'Shapes/Shape2');
    const topLeft = await node(page, 'Square44');
    const bottomRight = await node(page, 'Square55');
    assert.ok(piece.found && piece.active && topLeft.found && bottomRight.found);
    // The step's 2 x 2 gap: the finger goes below it by the lift of a held piece.
    const target = {x: (topLeft.x + bottomRight.x) / 2,
                    y: (topLeft.y + bottomRight.y) / 2 + kHeldPieceLift * piece.cssPerUnit};
    const before = await page.evaluate(() => window.tenfold.state());
    const dragStart = Date.now();
    await phone.touchDrag(piece, target, 60);
    const dragMs = Date.now() - dragStart;
    const afterDrag = await page.evaluate(() => window.tenfold.state());
    const fps = (afterDrag.frames - before.frames) / (dragMs / 1000);
    const frames = afterDrag.frames - before.frames;
    t.diagnostic(`drag: ${frames} frames in ${dragMs} ms = ${fps.toFixed(1)} frames per ` +
                 `second, ${((afterDrag.workMs - before.workMs) / frames).toFixed(2)} ms of ` +
                 'work per frame (step and WebGL calls; the browser composites after)');

    const scored = await waitFor(page, 'the score', (s) => s.score > 0, 5000);
    // The piece's four cells filled two lines: they cleared, and the step moves on.
    assert.equal(scored.filledCells, 0, 'the completed lines cleared');
    const shown = await waitFor(page, 'the next step', (s) => s.tutorialStep === 2, 5000);
    // The shown score counts up to the score kept.
    let scoreText;
    for (const start = Date.now(); Date.now() - start < 5000; await page.waitForTimeout(100)) {
      scoreText = await node(page, 'ScoreArea/Score');
      if (scoreText.text === String(shown.score)) break;
    }
    assert.equal(scoreText.text, String(shown.score), 'the score shown is the score kept');

    const shot = join(shotDir, 'game-after-first-piece.png');
    await page.screenshot({path: shot});
    const {width, height, pixels} = decodePng(readFileSync(shot));
    const rgb = (x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)];
    // The page is taller than the canvas: the scene reaches its top and bottom, no bars.
    assert.notDeepEqual(rgb(Math.floor(width / 2), 1), kLetterbox, 'the top of the page is drawn');
    assert.notDeepEqual(rgb(Math.floor(width / 2), height - 2), kLetterbox, 'and its bottom');
    const colours = new Set();
    for (let y = Math.floor(height * 0.1); y < height * 0.9; y += 3)
      for (let x = 0; x < width; x += 3) colours.add(rgb(x, y).join());
    assert.ok(colours.size > 200, `the game is drawn (${colours.size} colours seen)`);
    const scoreAt = await node(page, 'ScoreArea/Score');
    assert.notDeepEqual(rgb(Math.round(scoreAt.x), Math.round(scoreAt.y)), kLetterbox);
  });

  it('plays the rest of the tutorial and a first free piece', async () => {
    const done = await playTutorialFromStepTwo(phone);
    assert.equal(done.filledCells, 0);
    assert.ok(await placeFreePiece(phone), 'a free piece was placed on the empty board');
  });

  it('resumes from the browser storage after a reload', async () => {
    const page = phone.page;
    await page.waitForTimeout(500);
    const before = await page.evaluate(() => window.tenfold.state());
    assert.ok(before.highScore > 0 && before.filledCells > 0);
    await page.reload();
    await waitFor(page, 'Home after the reload', (s) => s.ready && s.scene === 'Home');
    const play = await node(page, 'PlayButton');
    await page.waitForTimeout(500);
    await phone.touchTap(play);
    const game = await waitFor(page, 'the Game scene', (s) => s.scene === 'Game' && !s.loading);
    await page.waitForTimeout(500);
    assert.equal(game.tutorialDone, true, 'the tutorial stays done');
    assert.equal(game.highScore, before.highScore, 'the best score was read back');
    assert.equal(game.filledCells, before.filledCells, 'the board was read back');
    const best = await node(page, 'HighScoreText');
    assert.equal(best.text, String(before.highScore), 'the Game scene shows the kept best score');
    const files = await storedFiles(page);
    assert.ok(files.includes('/data/saves/puzzledat.dat'), `the save is in IndexedDB: ${files}`);
    assert.ok(files.includes('/data/saves/puzzledat.dat.bak'),
              `the previous good save is kept beside it: ${files}`);
    assert.ok(!files.some((f) => f.includes('.tmp')), `no temporary file is left: ${files}`);
  });

  it('hears the page hidden and shown as the background and the foreground', async () => {
    const page = phone.page;
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const mark = phone.log.length;
    await setHidden(true);
    // The pause is heard at once: a hidden page gets no more frames to hear it in.
    assert.ok(phone.log.slice(mark).includes('LogTimeInGameScene'),
              'the Game scene logs its time when sent to the background');
    const {frames} = await page.evaluate(() => window.tenfold.state());
    await setHidden(false);
    await waitFor(page, 'frames again', (s) => s.frames > frames + 5, 3000);
  });

  it('keeps a typed name and the best score on the leaderboard', async () => {
    const page = phone.page;
    const {highScore} = await page.evaluate(() => window.tenfold.state());
    await page.reload();
    await waitFor(page, 'Home after the reload', (s) => s.ready && s.scene === 'Home');
    await page.waitForTimeout(500);
    await phone.touchTap(await node(page, 'LeaderboardButton'));
    await page.waitForTimeout(800);
    assert.ok((await node(page, 'NameInputDialog')).active, 'a first visit asks for a name');
    assert.equal(await page.evaluate(() => document.activeElement?.tagName), 'INPUT',
                 'the page\'s text input has the focus, for a phone\'s keyboard');
    for (let i = 0; i < 16; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('Ann Web');
    await phone.touchTap(await node(page, 'AgreeButton'));
    let stored;
    for (const start = Date.now(); Date.now() - start < 5000; await page.waitForTimeout(100)) {
      stored = await page.evaluate(() => FS.analyzePath('/data/documents.json').exists
          ? JSON.parse(new TextDecoder().decode(FS.readFile('/data/documents.json'))) : null);
      if (stored) break;
    }
    const [entry] = Object.values(stored ?? {}).flat();
    assert.equal(entry?.fields?.Name, 'Ann Web', `the name is stored: ${JSON.stringify(stored)}`);
    assert.equal(entry.fields.Point, highScore, 'with the best score');
    await page.waitForTimeout(1000);
    await page.screenshot({path: join(shotDir, 'leaderboard.png')});
  });

  it('takes the browser\'s Back and Escape as the back key, which ends the game', async () => {
    const page = phone.page;
    // The back key ends the game as it quits the app elsewhere: the page goes back past its own
    // entries. A Back the page did not take would stay on the game's first entry.
    for (const press of [() => page.goBack(), () => page.keyboard.press('Escape')]) {
      await page.goto(url);
      await waitFor(page, 'Home', (s) => s.ready && s.scene === 'Home');
      await phone.touchTap(await node(page, 'LeaderboardButton'));  // a touch, as a player's
      await page.waitForTimeout(300);
      await press();
      await page.waitForURL((u) => !u.href.startsWith(url), {timeout: 5000});
    }
  });

  it('keeps a damaged save aside and resumes from the backup of the last good one', async () => {
    const page = phone.page;
    await page.goto(url);
    const before = await waitFor(page, 'Home', (s) => s.ready && s.scene === 'Home');
    assert.ok(before.highScore > 0 && before.tutorialDone);
    // A page of the same origin, so the same IndexedDB, without the game running.
    const away = url + 'tenfold.js';
    await page.goto(away);
    await storedFiles(page, (store) => {
      const save = store.get('/data/saves/puzzledat.dat');
      save.onsuccess = () => store.put({...save.result, contents: new Uint8Array(64).fill(0x5a)},
                                       '/data/saves/puzzledat.dat');
    });
    const mark = phone.log.length;
    await page.goto(url);
    const resumed = await waitFor(page, 'Home', (s) => s.ready && s.scene === 'Home');
    assert.equal(resumed.highScore, before.highScore, 'the best score comes from the backup');
    assert.equal(resumed.tutorialDone, true);
    const lines = phone.log.slice(mark);
    assert.ok(lines.some((l) => l.includes('Read file') && l.includes('puzzledat.dat:')),
              `the damaged save is named in the log: ${lines.join('\n')}`);
    assert.ok(lines.some((l) => l.includes('using the backup')), 'the backup is read');
    // The back key saves and ends the game; the damaged file is moved aside before that save.
    await phone.touchTap(await node(page, 'LeaderboardButton'));
    await page.waitForTimeout(300);
    await page.keyboard.press('Escape');
    await page.waitForURL((u) => u.href === away, {timeout: 5000});
    const files = await storedFiles(page);
    assert.ok(files.some((f) => f.startsWith('/data/saves/puzzledat.dat.unreadable-')),
              `the damaged save is kept aside: ${files}`);
    assert.ok(files.includes('/data/saves/puzzledat.dat'), `a good save is written: ${files}`);
  });

  it('starts from the stored game whatever one damaged entry beside it holds', async () => {
    const page = phone.page;
    const away = url + 'tenfold.js';
    // Each runs inside the page on the store of the data folder.
    const damages = [
      ['an entry of unknown kind',
       (store) => store.put({timestamp: new Date(), mode: 0o10644}, '/data/odd')],
      ['an entry without contents',
       (store) => store.put({timestamp: new Date(), mode: 0o100644}, '/data/notes.txt')],
      ['a save holding a number', (store) => {
        const save = store.get('/data/saves/puzzledat.dat');
        save.onsuccess = () => store.put({...save.result, contents: 42}, '/data/saves/puzzledat.dat');
      }],
      ['a save without its folder entry', (store) => store.delete('/data/saves')],
    ];
    for (const [name, damage] of damages) {
      await page.goto(url);
      const before = await waitFor(page, 'Home', (s) => s.ready && s.scene === 'Home');
      assert.ok(before.highScore > 0 && before.tutorialDone, `${name}: a stored game to keep`);
      await page.goto(away);
      await storedFiles(page, damage);
      const mark = phone.log.length;
      await page.goto(url);
      const resumed = await waitFor(page, `Home after ${name}`, (s) => s.ready && s.scene === 'Home');
      assert.equal(resumed.highScore, before.highScore, `${name}: the best score is kept`);
      assert.equal(resumed.tutorialDone, true, `${name}: the tutorial stays done`);
      if (name === 'a save holding a number')
        assert.ok(phone.log.slice(mark).some((l) => l.includes('using the backup')),
                  'the damaged save falls back to the backup');
      // The back key saves and leaves: what is stored then must still be the game.
      await phone.touchTap(await node(page, 'LeaderboardButton'));
      await page.waitForTimeout(300);
      await page.keyboard.press('Escape');
      await page.waitForURL((u) => u.href === away, {timeout: 5000});
      const files = await storedFiles(page);
      for (const kept of ['/data/saves/puzzledat.dat', '/data/saves/puzzledat.dat.bak'])
        assert.ok(files.includes(kept), `${name}: ${kept} is stored: ${files}`);
    }
    await page.goto(url);
    const last = await waitFor(page, 'Home', (s) => s.ready && s.scene === 'Home');
    assert.ok(last.highScore > 0 && last.tutorialDone, 'the game is still there at the end');
  });

  it('ran without a page error or an abort', () => {
    const faults = phone.log.filter((line) => /page error|Aborted|RuntimeError/.test(line));
    assert.deepEqual(faults, []);
  });
});
