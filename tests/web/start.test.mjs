// How the page starts: its first frame needs only the main face, so the fallback faces are fetched
// after it and come in later; the game's code and atlas come from the loader worker, and without
// one the page loads them itself; a start that takes long says it is loading until the game runs.
import assert from 'node:assert/strict';
import {dirname, join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';
import {openPhone} from './browser.mjs';
import {waitFor} from './play.mjs';
import {serve} from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.TENFOLD_WEB_BUILD ?? join(here, '..', '..', 'build-web');
const kMainFace = /\/fonts\/DejaVuSans(-Bold)?\.ttf$/;

describe('the web build\'s start', () => {
  let server, url;
  before(async () => ({server, url} = await serve(buildDir)));
  after(() => server?.close());

  // Each case: what the page is refused or kept waiting for, and what the start must show.
  const cases = [
    {name: 'as it is', check: async (page, home) => {
      const fonts = await page.evaluate(() => performance.getEntriesByType('resource')
        .filter((e) => e.name.includes('/fonts/')).map((e) => ({name: e.name, at: e.startTime})));
      const fallback = fonts.filter((f) => !kMainFace.test(f.name));
      assert.ok(fonts.some((f) => kMainFace.test(f.name)), 'the main face is fetched');
      assert.ok(fallback.length > 0, `the fallback faces are fetched: ${JSON.stringify(fonts)}`);
      for (const f of fallback)
        assert.ok(f.at > home.firstFrameMs,
                  `${f.name} is asked for at ${f.at} ms, after the first frame (${home.firstFrameMs} ms)`);
    }},
    {name: 'without its loader worker',
     route: ['**/loader_worker.js', (route) => route.abort()],
     check: async (page, home, log) => {
       assert.ok(log.some((line) => line.includes('the page loads the game itself')),
                 `the page says it loads the game itself: ${log.join('\n')}`);
     }},
    {name: 'with the main face slow to come',
     route: ['**/fonts/DejaVuSans.ttf', async (route) => {
       await new Promise((done) => setTimeout(done, 2500));
       await route.continue();
     }],
     whileWaiting: async (page) => {
       await page.waitForFunction(
         () => document.getElementById('status').textContent === 'Loading…', null, {timeout: 2400});
       assert.equal(await page.evaluate(() => window.tenfold.state().ready), false);
     }},
  ];
  for (const c of cases) {
    it(`draws Home ${c.name}, then has every face`, async () => {
      const phone = await openPhone({width: 390, height: 844});
      try {
        const {page} = phone;
        if (c.route) await page.route(...c.route);
        // Not until the page's load: a preload kept waiting holds that back.
        await page.goto(url, {waitUntil: 'domcontentloaded'});
        if (c.whileWaiting) await c.whileWaiting(page);
        const home = await waitFor(page, 'Home', (s) => s.ready && s.scene === 'Home' &&
                                   s.firstFrameMs > 0 && s.framesDrawn > 0, 30000);
        assert.equal(await page.evaluate(() => getComputedStyle(
          document.getElementById('status')).display), 'none', 'no note over the game');
        await waitFor(page, 'every face', (s) => s.facesLoaded === s.faces, 30000);
        if (c.check) await c.check(page, home, phone.log);
      } finally {
        await phone.close();
      }
    });
  }
});
