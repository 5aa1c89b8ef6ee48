// The web build at phone and tablet sizes, with touch: the top and bottom bars are drawn at the
// window's edges (inside the safe area), a tap on a drawn button opens what it shows, the page is
// installable, starts without a network and resumes the saved game, vibrates on a drop, and a
// second tab of the site leaves the game to the first.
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
const kPulses = {light: 12, strong: 35};  // platform/haptics.cpp, in milliseconds

const kSizes = [
  {name: 'phone-412x860', width: 412, height: 860, deviceScaleFactor: 1},
  {name: 'phone-390x844-dpr3', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true},
  {name: 'phone-360x640', width: 360, height: 640, deviceScaleFactor: 2, isMobile: true},
  {name: 'tablet-1280x800', width: 1280, height: 800, deviceScaleFactor: 1},
];


// Every vibration the page asks for, in milliseconds, in window.vibrations.
const recordVibrations = () => {
  window.vibrations = [];
  navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
};

async function screenshot(page, name) {
  const path = join(shotDir, `${name}.png`);
  await page.screenshot({path});
  const {width, height, pixels} = decodePng(readFileSync(path));
  // In CSS pixels: a screenshot at a device ratio has that many more.
  const ratio = width / page.viewportSize().width;
  const rgb = (x, y) => {
    const at = (Math.round(y * ratio) * width + Math.round(x * ratio)) * 4;
    return [...pixels.subarray(at, at + 3)];
  };
  return {rgb, width: width / ratio, height: height / ratio};
}

// What is drawn in a square of `half` CSS pixels about a point: its share of pixels that are
// not the letterbox colour, and its contrast (the spread of its pixels' lightness, 0 to 255):
// the background's gentle gradient alone has next to none, a control's ink on it much.
function drawnAround(shot, point, half = 8) {
  let drawn = 0, all = 0, darkest = 255, lightest = 0;
  for (let y = point.y - half; y <= point.y + half; y += 1)
    for (let x = point.x - half; x <= point.x + half; x += 1) {
      const c = shot.rgb(Math.max(0, Math.min(shot.width - 1, x)),
                         Math.max(0, Math.min(shot.height - 1, y)));
      ++all;
      if (c.join() !== kLetterbox.join()) ++drawn;
      const light = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
      darkest = Math.min(darkest, light);
      lightest = Math.max(lightest, light);
    }
  return {share: drawn / all, contrast: Math.round(lightest - darkest)};
}

// The first tutorial piece into its 2 x 2 gap (as game.test.mjs plays it).
async function playFirstPiece(phone) {
  const page = phone.page;
  const piece = await node(page, 'Shapes/Shape2');
  const topLeft = await node(page, 'Square44');
  const bottomRight = await node(page, 'Square55');
  assert.ok(piece.found && piece.active && topLeft.found && bottomRight.found);
  const target = {x: (topLeft.x + bottomRight.x) / 2,
                  y: (topLeft.y + bottomRight.y) / 2 + kHeldPieceLift * piece.cssPerUnit};
  await phone.touchDrag(piece, target, 30);
  return waitFor(page, 'the score', (s) => s.score > 0 && s.tutorialStep === 2, 5000);
}

// The rest of the tutorial and a first free piece (as game.test.mjs plays them): a saved game.
async function finishTutorial(phone) {
  await playTutorialFromStepTwo(phone);
  const placed = await placeFreePiece(phone);
  if (placed) return placed;
  assert.fail('a free piece was placed on the empty board');
}

async function enterGame(phone) {
  const play = await node(phone.page, 'PlayButton');
  await phone.page.waitForTimeout(500);  // past the scene's entrance
  await phone.touchTap(play);
  await waitFor(phone.page, 'the Game scene', (s) => s.scene === 'Game' && !s.loading);
  await phone.page.waitForTimeout(1000);  // the tray pops in
}

describe('the web build at phone sizes', () => {
  let server, url;
  before(async () => {
    for (const file of ['index.html', 'tenfold.js', 'tenfold.wasm', 'atlas.png', 'atlas.json',
                        'service_worker.js',
                        'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
                        'icon-maskable-512.png'])
      assert.ok(statSync(join(buildDir, file)).size > 0, `${file} is built`);
    mkdirSync(shotDir, {recursive: true});
    ({server, url} = await serve(buildDir));
  });
  after(() => server?.close());

  for (const size of kSizes) {
    it(`${size.name}: bars at the edges, a tap on the gear, installable, offline, vibration`,
       async (t) => {
      const phone = await openPhone(size);
      try {
        const {page, context} = phone;
        await page.addInitScript(recordVibrations);
        await page.goto(url);
        await waitFor(page, 'the Home scene', (s) => s.ready && s.scene === 'Home');
        const worker = await page.evaluate(() => Promise.race([
          navigator.serviceWorker.ready.then((registration) => registration.active.state),
          new Promise((done) => setTimeout(() => done('no worker after 10 s'), 10000))]));
        assert.equal(worker, 'activated', 'the offline copy is in place');
        const {installabilityErrors} = await phone.cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'the page is installable');
        await page.waitForTimeout(500);
        await screenshot(page, `${size.name}-home`);
        // Once Home has made its entrance nothing moves: the engine runs, nothing is drawn.
        await page.waitForTimeout(2500);
        const rest = await page.evaluate(() => window.tenfold.state());
        await page.waitForTimeout(1000);
        const rested = await page.evaluate(() => window.tenfold.state());
        assert.ok(rested.frames > rest.frames + 20, 'the game runs at rest');
        assert.equal(rested.framesDrawn - rest.framesDrawn, 0, 'nothing is drawn at rest');

        await enterGame(phone);
        const shot = await screenshot(page, `${size.name}-game`);
        // The scene's background reaches every edge of the window: no letterbox bars.
        for (const [x, y] of [[shot.width / 2, 1], [shot.width / 2, shot.height - 2],
                              [1, shot.height / 2], [shot.width - 2, shot.height / 2]])
          assert.notDeepEqual(shot.rgb(x, y), kLetterbox, `the window is drawn at ${x}, ${y}`);
        // Each bar's controls are drawn where the game says they are, at the window's edges.
        const top = [], bottom = [];
        for (const path of ['HighScore/Cup', 'Keys/KeyIcon', 'SettingsButton'])
          top.push([path, await node(page, path)]);
        for (const path of ['RotateButton', 'CaseButton']) bottom.push([path, await node(page, path)]);
        for (const [path, at] of [...top, ...bottom]) {
          assert.ok(at.found && at.active, `${path} is shown`);
          assert.ok(at.y > 0 && at.y < shot.height, `${path} lies inside the window (${at.y})`);
          const drawn = drawnAround(shot, at, 16);
          assert.ok(drawn.share > 0.9 && drawn.contrast > 60,
                    `${path} is drawn: ${JSON.stringify(drawn)} at ${at.x}, ${at.y}`);
        }
        const canvasHeight = 1920 * Math.min(shot.width / 1080, shot.height / 1920);
        const margin = (shot.height - canvasHeight) / 2;
        for (const [path, at] of top)
          assert.ok(at.y < shot.height * 0.2 + 1, `${path} keeps to the top (${at.y})`);
        for (const [path, at] of bottom)
          assert.ok(at.y > shot.height * 0.7, `${path} keeps to the bottom (${at.y})`);
        t.diagnostic(`${size.name}: ${margin.toFixed(0)} CSS px beyond the canvas above and below`);
        if (size.width > size.height) {
          // A wide window grows the board to most of its height, the tray to its right; the
          // drop below lands through that layout.
          const [first, last] = [await node(page, 'Square0'), await node(page, 'Square99')];
          const rows = last.y - first.y;
          assert.ok(rows > shot.height * 0.7, `the board's rows span ${rows} of ${shot.height} px`);
          const tray = await node(page, 'Shapes/Shape2');
          assert.ok(tray.x > last.x, `the tray lies right of the board (${tray.x}, ${last.x})`);
        }

        // A drop: a light pulse, and the two lines it fills clear with a strong one.
        await page.evaluate(() => { window.vibrations = []; });
        await playFirstPiece(phone);
        assert.deepEqual(await page.evaluate(() => window.vibrations),
                         [kPulses.light, kPulses.strong], 'a landing, then a clear');
        const played = await finishTutorial(phone);

        const gear = await node(page, 'SettingsButton');
        await phone.touchTap(gear);
        await page.waitForTimeout(800);
        const dialog = await node(page, 'Settings/SettingsDialog');
        assert.ok(dialog.found && dialog.active, 'the gear opens Settings');
        const settings = await screenshot(page, `${size.name}-settings`);
        assert.ok(drawnAround(settings, dialog, 40).contrast > 60, 'the Settings dialog is drawn');

        // Without a network the page still starts, from its offline copy, and resumes the game.
        await page.waitForTimeout(1000);  // the save reaches IndexedDB
        await context.setOffline(true);
        await page.reload();
        await waitFor(page, 'Home offline', (s) => s.ready && s.scene === 'Home');
        await enterGame(phone);
        const resumed = await page.evaluate(() => window.tenfold.state());
        assert.deepEqual([resumed.tutorialDone, resumed.highScore, resumed.filledCells],
                         [true, played.highScore, played.filledCells],
                         'the saved game resumed offline');
        await context.setOffline(false);
      } finally {
        await phone.close();
      }
    });
  }

  it('moves the bars inside the safe area a notch and a home indicator leave', async () => {
    const phone = await openPhone(kSizes[1]);
    try {
      const page = phone.page;
      await page.goto(url);
      await waitFor(page, 'the Home scene', (s) => s.ready && s.scene === 'Home');
      await enterGame(phone);
      const before = {top: await node(page, 'SettingsButton'), bottom: await node(page, 'RotateButton')};
      // What env(safe-area-inset-*) gives on a phone with a notch.
      await page.addStyleTag({content: '#safe-area { padding: 47px 0 34px !important; }'});
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      await page.waitForTimeout(200);
      const insetTop = await node(page, 'SettingsButton');
      const insetBottom = await node(page, 'RotateButton');
      assert.ok(Math.abs(insetTop.y - before.top.y - 47) < 1, `the gear moved below the notch: ${
        before.top.y} -> ${insetTop.y}`);
      assert.ok(Math.abs(before.bottom.y - insetBottom.y - 34) < 1,
                `rotate moved above the home indicator: ${before.bottom.y} -> ${insetBottom.y}`);
      await page.waitForTimeout(300);
      await screenshot(page, 'phone-390x844-safe-area');
      await phone.touchTap(insetTop);
      await page.waitForTimeout(800);
      assert.ok((await node(page, 'Settings/SettingsDialog')).active, 'the moved gear opens Settings');
    } finally {
      await phone.close();
    }
  });

  it('leaves the game to the first tab of the site; a second one says so and stays out', async () => {
    const phone = await openPhone();
    try {
      const first = phone.page;
      await first.goto(url);
      await waitFor(first, 'the first tab\'s game', (s) => s.ready && s.scene === 'Home');
      const second = await phone.context.newPage();
      await second.goto(url);
      await second.waitForFunction(() => document.body.classList.contains('elsewhere'));
      assert.match(await second.textContent('#status'), /already open in another tab/);
      await second.waitForTimeout(1000);
      assert.deepEqual(await second.evaluate(() => [window.tenfold.state().ready,
                                                    !!document.querySelector('script[src="tenfold.js"]')]),
                       [false, false], 'the second tab never loads the game');
      await first.close();
      await second.reload();
      await waitFor(second, 'the game once the first tab closed', (s) => s.ready && s.scene === 'Home');
    } finally {
      await phone.close();
    }
  });
});
