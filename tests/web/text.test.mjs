// The web build draws texts as the desktop does, through the same layout: every name shaped in
// its script (Arabic joined, right-to-left read from the right beside Latin digits, Chinese,
// Japanese, Korean and emoji as their own shapes, not the missing-glyph box), every text the
// player can read standing out from what is behind it (outlines included), and every text inside
// its box (shrunk where it must, not wrapped out of it).
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';
import {openPhone} from './browser.mjs';
import {startLeaderboardServer} from './leaderboard_server.mjs';
import {node, waitFor} from './play.mjs';
import {decodePng} from './png.mjs';
import {serve} from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.TENFOLD_WEB_BUILD ?? join(here, '..', '..', 'build-web');
const shotDir = join(buildDir, 'test-shots');

const kSize = 120;
const kLargeText = 84;  // canvas units: 24 pt on a 1080-pixel-wide phone

// Other players on the board, in every script; the podium's third is one long word.
const kPlayers = [
  [7001, 'محمد 42', 9000], [7002, '张伟', 8000], [7003, 'Wolfeschlegelstein', 7000],
  [7004, 'שרה כהן', 6000], [7005, '김민준', 5000], [7006, 'さくら', 4000],
  [7007, 'Bo😀🎉', 3000],
];

// One text as the renderer lays it out, white on nothing: {width, height, at(x, y)}.
async function layOut(page, text) {
  const laid = JSON.parse(await page.evaluate(([t, size]) => Module.ccall(
    'tenfold_lay_out_text', 'string', ['string', 'number', 'number'], [t, size, 1]), [text, kSize]));
  const values = Buffer.from(laid.coverage, 'hex');
  return {...laid, at: (x, y) => (x >= 0 && y >= 0 && x < laid.width && y < laid.height
                                  ? values[y * laid.width + x] : 0)};
}

// Pixels where two laid-out texts differ, over the larger of the two.
function differing(a, b) {
  let n = 0;
  for (let y = 0; y < Math.max(a.height, b.height); ++y)
    for (let x = 0; x < Math.max(a.width, b.width); ++x) n += Math.abs(a.at(x, y) - b.at(x, y)) > 100;
  return n;
}

// Pixels where the strip of `piece`'s width at one end of `whole` differs from `piece`.
function endDiffers(whole, piece, atRight) {
  const from = atRight ? whole.width - piece.width : 0;
  let n = 0;
  for (let y = 0; y < piece.height; ++y)
    for (let x = 0; x < piece.width; ++x) n += Math.abs(whole.at(from + x, y) - piece.at(x, y)) > 100;
  return n;
}

const texts = async (page) =>
  JSON.parse(await page.evaluate(() => Module.ccall('tenfold_texts', 'string', [], [])));

// Sets how the fills are drawn (0 as they are, 1 left out, 2 white, 3 black) and resolves to the
// next frame's pixels.
async function frame(page, mode) {
  const before = (await page.evaluate(() => window.tenfold.state())).framesDrawn;
  await page.evaluate((m) => Module.ccall('tenfold_set_text_fill_mode', null, ['number'], [m]), mode);
  await waitFor(page, 'a frame drawn', (s) => s.framesDrawn > before, 5000);
  return decodePng(await page.screenshot());
}

const linear = (v) => {
  const c = v / 255;
  return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
};
const luminance = (r, g, b) => 0.2126 * r + 0.7152 * g + 0.0722 * b;
const ratio = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

// The contrast of each readable text drawn on the current screen, as the desktop's test measures
// it: over the pixels a glyph covers fully, what the fill shows against what is behind it.
async function contrasts(page) {
  const behind = await frame(page, 1), white = await frame(page, 2), black = await frame(page, 3);
  const shown = await texts(page);
  await frame(page, 0);
  const found = [];
  for (const t of shown) {
    if (!t.readable || !t.color) continue;
    const [r, g, b, a] = t.color;
    const ratios = [];
    for (let y = Math.max(0, Math.floor(t.drawn.top)); y < Math.min(behind.height, t.drawn.bottom + 1); ++y)
      for (let x = Math.max(0, Math.floor(t.drawn.left)); x < Math.min(behind.width, t.drawn.right + 1); ++x) {
        const i = (y * behind.width + x) * 4;
        if (white.pixels[i + 1] - black.pixels[i + 1] < 0.9 * 255 * a) continue;
        const bg = [0, 1, 2].map((k) => linear(behind.pixels[i + k]));
        const fg = [r, g, b].map((v, k) => linear(Math.min(255, Math.max(0,
          v * a * 255 + behind.pixels[i + k] * (1 - a)))));
        ratios.push(ratio(luminance(...fg), luminance(...bg)));
      }
    if (ratios.length < 12) continue;  // covered by something drawn later
    ratios.sort((p, q) => p - q);
    found.push({text: t.text, path: t.path, fontSize: t.fontSize,
                ratio: ratios[Math.floor(ratios.length / 5)]});
  }
  return found;
}

// Every text with a box lies inside it and inside the window.
async function assertInsideBoxes(page, where) {
  const probe = await node(page, 'Canvas');
  const slack = 2 / probe.cssPerUnit;
  const view = page.viewportSize();
  let checked = 0;
  for (const t of await texts(page)) {
    if (t.box.xMax - t.box.xMin <= 0) continue;
    ++checked;
    const label = `${where}: "${t.text}" at ${t.path}`;
    assert.ok(t.drawn.xMin >= t.box.xMin - slack && t.drawn.xMax <= t.box.xMax + slack &&
              t.drawn.yMin >= t.box.yMin - slack && t.drawn.yMax <= t.box.yMax + slack,
              `${label} leaves its box: ${JSON.stringify(t.drawn)} in ${JSON.stringify(t.box)}`);
    assert.ok(t.drawn.left >= -1 && t.drawn.right <= view.width + 1, `${label} leaves the window`);
  }
  assert.ok(checked > 0, `${where}: texts with a box were drawn`);
}

describe('texts in the web build', () => {
  let site, leaderboard, phone;
  before(async () => {
    mkdirSync(shotDir, {recursive: true});
    leaderboard = await startLeaderboardServer();
    const db = `${leaderboard.url}userdata_sheets`;
    for (const [id, name, point] of kPlayers) {
      const put = await fetch(`${db}/${id}`, {
        method: 'PUT', headers: {'Content-Type': 'application/json'},
        body: JSON.stringify({ID: id, Name: name, Point: point})});
      assert.ok(put.ok, `${name}: ${put.status} ${await put.text()}`);
    }
    site = await serve(buildDir);
    phone = await openPhone();
    await phone.page.goto(`${site.url}?documents=${encodeURIComponent(leaderboard.url)}`);
    await waitFor(phone.page, 'Home with every face loaded',
                  (s) => s.ready && s.scene === 'Home' && s.facesLoaded === s.faces);
  });
  after(async () => {
    await phone?.close();
    site?.server.close();
    leaderboard?.stop();
  });

  it('draws each script\'s characters as their own shapes, not the missing-glyph box', async () => {
    const page = phone.page;
    const box = await layOut(page, '\u{10FFFD}');  // no face has it
    // The main face has Hebrew and Arabic; the others come from the fallback faces, never from
    // whatever the browser's system has.
    for (const [script, first, second, fallback] of [
      ['Chinese', '张', '伟', true], ['Japanese', 'さ', 'ク', true], ['Korean', '김', '민', true],
      ['emoji', '🎉', '🚀', true], ['styled letters (drawn bold)', '𝖠', '𝖡', true], ['Hebrew', 'א', 'ש', false], ['Arabic', 'ج', 'ص', false]]) {
      const a = await layOut(page, first), b = await layOut(page, second);
      assert.equal(a.runs[0].face > 0, fallback, `${script}: ${first} is drawn with face ${a.runs[0].face}`);
      assert.ok(a.width > 40, `${script}: ${first} has a width`);
      assert.ok(differing(a, b) > 300, `${script}: ${first} and ${second} are two shapes`);
      assert.ok(differing(a, box) > 300, `${script}: ${first} is not the missing-glyph box`);
    }
  });

  it('joins Arabic letters', async () => {
    // محمد, and its letters kept apart by zero-width non-joiners.
    const joined = await layOut(phone.page, 'محمد');
    const apart = await layOut(phone.page, 'م\u200cح\u200cم\u200cد');
    assert.notEqual(joined.width, apart.width, 'joined letters take their narrower forms');
    assert.ok(differing(joined, apart) > 300, 'the letters join');
  });

  it('reads right-to-left names from the right, digits beside them in their own order', async () => {
    for (const [what, text, end, other, atRight] of [
      ['Hebrew', 'אב', 'א', 'ב', true], ['Hebrew with digits', 'שי 42', '42', '24', false],
      ['Arabic', 'دا', 'د', 'ا', true]]) {
      const whole = await layOut(phone.page, text);
      assert.ok(endDiffers(whole, await layOut(phone.page, end), atRight) <
                endDiffers(whole, await layOut(phone.page, other), atRight),
                `${what}: "${text}" shows ${end} at its ${atRight ? 'right' : 'left'}`);
    }
  });

  it('draws readable texts that stand out, inside their boxes, on the home screen, the game ' +
     'and the leaderboard', async () => {
    const page = phone.page;
    const screens = [];
    screens.push(['home', await contrasts(page)]);
    await assertInsideBoxes(page, 'home');

    // The leaderboard, with the player's own name typed in another script.
    await phone.touchTap(await node(page, 'LeaderboardButton'));
    await page.waitForTimeout(800);
    assert.ok((await node(page, 'NameInputDialog')).active, 'a first visit asks for a name');
    for (let i = 0; i < 16; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('علي Ali');
    await page.waitForTimeout(300);
    await page.screenshot({path: join(shotDir, 'name-input-names.png')});
    await phone.touchTap(await node(page, 'AgreeButton'));
    for (const start = Date.now(); Date.now() - start < 15000;) {
      if ((await node(page, 'Podium/Top1/Name')).text === kPlayers[0][1]) break;
      await page.waitForTimeout(100);
    }
    assert.equal((await node(page, 'Podium/Top1/Name')).text, kPlayers[0][1]);
    await page.waitForTimeout(1500);
    await page.screenshot({path: join(shotDir, 'leaderboard-names.png')});
    const shown = await texts(page);
    const long = shown.find((t) => t.path?.endsWith('Podium/Top3/Name'));
    assert.ok(long, `the long name is drawn: ${JSON.stringify(shown.map((t) => t.text))}`);
    assert.ok(long.fontSize < long.nodeFontSize && long.lines === 1,
              `the long name shrinks on one line: ${JSON.stringify(long)}`);
    screens.push(['leaderboard', await contrasts(page)]);
    await assertInsideBoxes(page, 'leaderboard');

    // The game, its score over the sky.
    await page.goto(`${site.url}?documents=${encodeURIComponent(leaderboard.url)}`);
    await waitFor(page, 'Home', (s) => s.ready && s.scene === 'Home' && s.facesLoaded === s.faces);
    await page.waitForTimeout(500);
    await phone.touchTap(await node(page, 'PlayButton'));
    await waitFor(page, 'Game', (s) => s.scene === 'Game' && !s.loading);
    await page.waitForTimeout(1500);
    await page.screenshot({path: join(shotDir, 'game-texts.png')});
    screens.push(['game', await contrasts(page)]);
    await assertInsideBoxes(page, 'game');

    for (const [screen, found] of screens) {
      assert.ok(found.length > 0, `${screen}: readable texts measured`);
      for (const t of found)
        assert.ok(t.ratio >= (t.fontSize >= kLargeText ? 3 : 4.5),
                  `${screen}: "${t.text}" at ${t.path} (size ${t.fontSize.toFixed(0)}) stands out ` +
                  `${t.ratio.toFixed(2)}:1`);
    }
  });
});
