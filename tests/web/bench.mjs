// The web build's figures on a slow phone: headless Chromium with the CPU throttled 4x, a
// 390 x 844 page at device ratio 1 with touch. Printed, never asserted (make bench runs it).
//   node bench.mjs [BUILD_DIR]
// first frame: page time at the end of the game's first frame, the middle and the worst of
// kStarts starts, each in a fresh profile (nothing cached); drag: the page's animation frames
// while a finger carries the first tutorial piece (rate and 95th percentile interval); at rest:
// frames drawn in 3 s with nothing moving; .wasm: its gzip size.
import {readFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {openPhone} from './browser.mjs';
import {serve} from './serve.mjs';

const buildDir = resolve(process.argv[2] ?? process.env.TENFOLD_WEB_BUILD ?? '../../build-web');
const kThrottle = 4;
const kStarts = 3;
const budgets = {firstFrameMs: 1000, dragFps: 55, p95Ms: 20, restFrames: 0, wasmGzip: 1.3e6};

const state = (page) => page.evaluate(() => window.tenfold.state());
const node = (page, path) => page.evaluate((p) => window.tenfold.node(p), path);
async function waitFor(page, predicate, timeout = 30000) {
  for (const start = Date.now(); Date.now() - start < timeout; await page.waitForTimeout(50)) {
    const s = await state(page);
    if (predicate(s)) return s;
  }
  throw new Error('timed out; last state ' + JSON.stringify(await state(page)));
}
// Builds without the count of frames drawn drew every frame.
const drawn = (s) => s.framesDrawn ?? s.frames;

async function restFrames(page, seconds = 3) {
  const before = await state(page);
  await page.waitForTimeout(seconds * 1000);
  return drawn(await state(page)) - drawn(before);
}

// The page's animation frames from start to stop: their rate and 95th percentile interval.
const startFrameClock = (page) => page.evaluate(() => {
  window.benchFrames = [];
  const tick = (t) => { window.benchFrames.push(t); window.benchRaf = requestAnimationFrame(tick); };
  window.benchRaf = requestAnimationFrame(tick);
});
async function stopFrameClock(page) {
  const stamps = await page.evaluate(() => {
    cancelAnimationFrame(window.benchRaf);
    return window.benchFrames;
  });
  const intervals = stamps.slice(1).map((t, i) => t - stamps[i]);
  return {fps: (stamps.length - 1) / ((stamps[stamps.length - 1] - stamps[0]) / 1000),
          p95: percentile(intervals, 0.95)};
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

const openThrottled = async () => {
  const phone = await openPhone({width: 390, height: 844, deviceScaleFactor: 1});
  await phone.cdp.send('Emulation.setCPUThrottlingRate', {rate: kThrottle});
  return phone;
};
const startHome = async (page) => {
  await page.goto(url);
  return waitFor(page, (s) => s.ready && s.scene === 'Home' && s.firstFrameMs > 0);
};

const {server, url} = await serve(buildDir);
const lines = [];
const report = (name, value, budget, ok) =>
  lines.push(`${name.padEnd(30)} ${value.padStart(12)}   budget ${budget}${ok ? '' : '  (over)'}`);
const starts = [];
for (let i = 1; i < kStarts; ++i) {
  const phone = await openThrottled();
  try {
    starts.push((await startHome(phone.page)).firstFrameMs);
  } finally {
    await phone.close();
  }
}
const phone = await openThrottled();
try {
  const {page, cdp} = phone;
  starts.push((await startHome(page)).firstFrameMs);
  const inOrder = starts.map((ms) => ms.toFixed(0)).join(', ');
  starts.sort((a, b) => a - b);
  const middle = starts[Math.floor(starts.length / 2)], worst = starts[starts.length - 1];
  report(`first frame (ms, ${kStarts} starts)`, `${middle.toFixed(0)}, worst ${worst.toFixed(0)}`,
         '<= 1000', worst <= budgets.firstFrameMs);
  report('first frame, each start (ms)', inOrder, '(in order)', true);
  await page.waitForTimeout(3000);  // past the scene's entrance and the clips' loading
  const restHome = await restFrames(page);
  report('drawn at rest, Home (3 s)', String(restHome), '0', restHome === 0);

  const play = await node(page, 'PlayButton');
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: play.x, y: play.y}]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await waitFor(page, (s) => s.scene === 'Game' && !s.loading);
  await page.waitForTimeout(3000);
  await startFrameClock(page);
  const restGame = await restFrames(page);
  const handFrames = await stopFrameClock(page);
  report('drawn, Game tutorial (3 s)', String(restGame), '(its hand moves)', true);
  report('tutorial hand (frames/s)', handFrames.fps.toFixed(1), '(no input)', true);

  const piece = await node(page, 'Shapes/Shape2');
  const cell = await node(page, 'Square55');
  await startFrameClock(page);
  const before = await state(page);
  await phone.touchDrag(piece, {x: cell.x, y: cell.y + 250 * piece.cssPerUnit}, 90);
  const afterDrag = await state(page);
  const {fps, p95} = await stopFrameClock(page);
  report('drag (frames per second)', fps.toFixed(1), '>= 55', fps >= budgets.dragFps);
  report('drag, 95th percentile (ms)', p95.toFixed(1), '<= 20', p95 <= budgets.p95Ms);
  const steps = afterDrag.frames - before.frames;
  report('drag, work per frame (ms)', ((afterDrag.workMs - before.workMs) / steps).toFixed(2),
         '(step + WebGL calls)', true);
  const wasm = gzipSync(readFileSync(join(buildDir, 'tenfold.wasm')), {level: 9}).length;
  report('.wasm gzip (MB)', (wasm / 1e6).toFixed(3), '<= 1.3', wasm <= budgets.wasmGzip);
} finally {
  await phone.close();
  server.close();
}
console.log(`web build ${buildDir}, CPU throttled ${kThrottle}x, 390x844 at ratio 1:`);
for (const line of lines) console.log('  ' + line);
