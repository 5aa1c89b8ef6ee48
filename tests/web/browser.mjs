// Headless Chromium for the web build's tests: Debian's chromium, driven by playwright-core.
import {accessSync, constants, mkdtempSync, realpathSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, join} from 'node:path';
import {chromium} from 'playwright-core';

// The browser: TENFOLD_CHROMIUM when set, else chromium on PATH. Debian's /usr/bin/chromium is a
// shell wrapper; the binary it starts takes the flags directly.
export function findChromium() {
  if (process.env.TENFOLD_CHROMIUM) return process.env.TENFOLD_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
      } catch {
        continue;
      }
      const wrapped = '/usr/lib/chromium/chromium';
      if (realpathSync(candidate) === '/usr/bin/chromium') {
        try {
          accessSync(wrapped, constants.X_OK);
          return wrapped;
        } catch {}
      }
      return candidate;
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium or set TENFOLD_CHROMIUM');
}

const kFlags = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];

/** A phone-sized page with touch in a fresh profile; close() removes the profile. */
export async function openPhone({width = 412, height = 860, deviceScaleFactor = 1,
                                 isMobile = false} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tenfold-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: kFlags,
    viewport: {width, height},
    deviceScaleFactor,
    isMobile,
    hasTouch: true,
  });
  const page = context.pages()[0] ?? await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const cdp = await context.newCDPSession(page);
  return {
    context, page, log, cdp,
    /** A finger down at `from`, moved in `steps` frames to `to`, and lifted. */
    async touchDrag(from, to, steps = 40) {
      const at = (x, y) => [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(from.x, from.y)});
      for (let i = 1; i <= steps; ++i) {
        const f = i / steps;
        await page.waitForTimeout(16);
        await cdp.send('Input.dispatchTouchEvent', {
          type: 'touchMove',
          touchPoints: at(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f)});
      }
      await page.waitForTimeout(16);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    },
    async touchTap(point) {
      await this.touchDrag(point, point, 1);
    },
    async close() {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}
