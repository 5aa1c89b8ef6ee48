// Where a throttled start's time goes, up to the game's first frame: one start in a fresh profile
// (CPU 4x slower, 390 x 844, as bench.mjs), recorded as a Chromium performance trace.
//   node start_profile.mjs [BUILD_DIR] [--trace FILE] [--starts N] [--cpu]
// Prints the page's own milestones (when each file arrived, the wasm compiled, the GL context,
// the atlas upload, the first engine step...) as the page saw them, and the renderer's main
// thread's busy time up to the first frame, by kind of work. --trace FILE keeps the trace for
// chrome://tracing or the DevTools performance panel (with --cpu, the profile too, as
// FILE.cpuprofile). --cpu samples the main thread's JavaScript
// and wasm too and lists the functions that took the most (a build linked with --profiling-funcs
// names the game's own).
import {writeFileSync} from 'node:fs';
import {resolve} from 'node:path';
import {openPhone} from './browser.mjs';
import {serve} from './serve.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  if (at < 0) return undefined;
  const [, value] = args.splice(at, 2);
  return value;
};
const traceFile = option('--trace');
const starts = Number(option('--starts') ?? 1);
const cpuAt = args.indexOf('--cpu');
const cpu = cpuAt >= 0;
if (cpu) args.splice(cpuAt, 1);
const buildDir = resolve(args[0] ?? process.env.TENFOLD_WEB_BUILD ?? '../../build-web');
const kThrottle = 4;

// Watches the page's calls that matter to a start, without changing what it does: each entry is
// [what, start, end] in page time (ms since navigation).
const watchStart = () => {
  const marks = window.tenfoldStartMarks = [];
  const now = () => performance.now();
  const timed = (owner, name, label) => {
    const original = owner[name];
    if (typeof original !== 'function') return;
    owner[name] = function(...call) {
      const begin = now();
      const result = original.apply(this, call);
      const what = typeof label === 'function' ? label.apply(this, call) : label;
      if (what === null) return result;
      if (result && typeof result.then === 'function') {
        result.then(() => marks.push([what, begin, now()]), () => marks.push([what + ' (failed)', begin, now()]));
      } else {
        marks.push([what, begin, now()]);
      }
      return result;
    };
  };
  const file = (input) => {
    const url = typeof input === 'string' ? input : input.url;
    return 'fetch ' + url.replace(location.origin + '/', '');
  };
  timed(window, 'fetch', file);
  timed(WebAssembly, 'instantiateStreaming', 'wasm compile+instantiate (streaming)');
  timed(WebAssembly, 'instantiate', 'WebAssembly.instantiate');
  // What the page's loader worker hands over, when it arrives.
  if (window.Worker) {
    const PageWorker = window.Worker;
    window.Worker = function(...call) {
      const worker = new PageWorker(...call);
      const begin = now();
      worker.addEventListener('message', (event) => {
        for (const what of ['wasm', 'atlas', 'failed'])
          if (event.data && event.data[what]) marks.push([`worker's ${what} arrived`, begin, now()]);
      });
      return worker;
    };
  }
  timed(WebAssembly, 'compileStreaming', 'wasm compile (streaming)');
  timed(window, 'createImageBitmap', 'atlas decode (createImageBitmap)');
  timed(HTMLCanvasElement.prototype, 'getContext', function(kind) {
    return this.id === 'canvas' ? 'getContext ' + kind : null;
  });
  timed(IDBFactory.prototype, 'open', 'indexedDB.open (call)');
  if (window.FontFace) timed(FontFace.prototype, 'load', function() { return 'font ' + this.family; });
  if (window.WebGL2RenderingContext) {
    timed(WebGL2RenderingContext.prototype, 'texImage2D', function(...a) {
      return a.length === 6 ? 'texImage2D from image' : null;
    });
  }
  // The game's entry points, timed as tenfold.js defines them on the page's Module.
  const wrapped = (what, f) => function(...call) {
    const begin = now();
    try {
      return f.apply(this, call);
    } finally {
      marks.push([what, begin, now()]);
    }
  };
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      for (const [name, what] of [['_main', 'main()'], ['_tenfold_start', 'tenfold_start()']]) {
        let f;
        Object.defineProperty(value, name, {
          configurable: true,
          get: () => f,
          set: (g) => { f = wrapped(what, g); },
        });
      }
    },
  });
  const raf = window.requestAnimationFrame;
  let frames = 0;
  window.requestAnimationFrame = function(callback) {
    return raf.call(window, (t) => {
      const begin = now();
      callback(t);
      if (frames++ < 3) marks.push(['animation frame ' + frames, begin, now()]);
    });
  };
  document.addEventListener('DOMContentLoaded', () => marks.push(['DOMContentLoaded', now(), now()]));
};

// The renderer's main thread: the busy time of its tasks up to `endUs`, by the deepest named
// event that covers each microsecond (self time), summed by name.
function mainThreadBreakdown(events, originUs, endUs) {
  const threadNames = new Map();
  for (const e of events)
    if (e.ph === 'M' && e.name === 'thread_name') threadNames.set(`${e.pid}:${e.tid}`, e.args.name);
  // The renderer whose main thread ran the game: the one with the most time in tasks.
  const busy = new Map();
  for (const e of events) {
    if (e.ph !== 'X' || threadNames.get(`${e.pid}:${e.tid}`) !== 'CrRendererMain') continue;
    busy.set(`${e.pid}:${e.tid}`, (busy.get(`${e.pid}:${e.tid}`) ?? 0) + (e.dur ?? 0));
  }
  const main = [...busy.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
  const on = events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X' && e.dur > 0 &&
                                  e.ts < endUs && e.ts + e.dur > originUs)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map();
  const stack = [];
  const add = (name, us) => self.set(name, (self.get(name) ?? 0) + us);
  // Walks the nested events; each one's time minus its children's is its own.
  const close = (until) => {
    while (stack.length && stack[stack.length - 1].end <= until) {
      const top = stack.pop();
      add(top.label, Math.max(0, Math.min(top.end, endUs) - Math.max(top.start, originUs)) - top.children);
      if (stack.length) stack[stack.length - 1].children +=
        Math.max(0, Math.min(top.end, endUs) - Math.max(top.start, originUs));
    }
  };
  let tasks = 0;
  const top = [];
  for (const e of on) {
    close(e.ts);
    const label = labelOf(e);
    if (!stack.length) {
      tasks += Math.min(e.ts + e.dur, endUs) - Math.max(e.ts, originUs);
      top.push([e.ts, e.ts + e.dur]);
    }
    stack.push({label, start: e.ts, end: e.ts + e.dur, children: 0});
  }
  close(Infinity);
  return {tasks, self, top};
}

// The start's phases between the page's milestones, each with the main thread's busy time in it.
function printPhases(marks, firstFrameMs, top, originUs) {
  const at = (what, end) => {
    const mark = marks.find((m) => m[0] === what);
    return mark ? mark[end ? 2 : 1] : undefined;
  };
  const edges = [
    ['loading: page, scripts, wasm compile', 0],
    ['main(): GL context, main face, data folder', at('main()', false)],
    ['waiting: data folder, atlas, main face', at('main()', true)],
    ['tenfold_start(): atlas upload, renderer, scenes', at('tenfold_start()', false)],
    ['until the first animation frame', at('tenfold_start()', true)],
    ['first frame: engine step, texts, drawing', at('animation frame 1', false)],
    ['', firstFrameMs],
  ];
  if (edges.some(([, t]) => t === undefined)) return;
  console.log('  phases (ms since navigation; main thread busy in each):');
  for (let i = 0; i + 1 < edges.length; ++i) {
    const [name, from] = edges[i], to = edges[i + 1][1];
    let busy = 0;
    for (const [b, e] of top)
      busy += Math.max(0, Math.min(e, originUs + to * 1000) - Math.max(b, originUs + from * 1000));
    console.log(`    ${name.padEnd(50)} ${from.toFixed(0).padStart(5)} - ${to.toFixed(0).padStart(5)}` +
                `  ${(to - from).toFixed(0).padStart(5)}  busy ${(busy / 1000).toFixed(0).padStart(4)}`);
  }
}

function labelOf(e) {
  const data = e.args?.data ?? e.args?.beginData ?? {};
  const url = (data.url ?? data.stackTrace?.[0]?.url ?? '').replace(/^.*\//, '');
  if (e.name === 'EvaluateScript' || e.name === 'v8.compile' || e.name === 'FunctionCall' ||
      e.name === 'v8.evaluateModule' || e.name === 'ResourceReceivedData')
    return url ? `${e.name} ${url}` : e.name;
  return e.name;
}

// The sampled functions up to the first frame: own time and time with what they called.
function printProfile(profile, originUs, endUs) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const nameOf = (n) => {
    const f = n.callFrame;
    const file = f.url.replace(/^.*\//, '');
    return (f.functionName || '(anonymous)') + (file ? ' ' + file : '');
  };
  const own = new Map(), total = new Map();
  let t = profile.startTime;
  for (let i = 0; i < profile.samples.length; ++i) {
    t += profile.timeDeltas[i];
    const dt = profile.timeDeltas[i + 1] ?? 0;
    if (t < originUs || t > endUs) continue;
    let id = profile.samples[i];
    const leaf = nameOf(nodes.get(id));
    own.set(leaf, (own.get(leaf) ?? 0) + dt);
    const seen = new Set();
    for (; id !== undefined; id = parent.get(id)) {
      const name = nameOf(nodes.get(id));
      if (seen.has(name)) continue;
      seen.add(name);
      total.set(name, (total.get(name) ?? 0) + dt);
    }
  }
  const list = (title, map) => {
    console.log(`  ${title} (ms, >= 5):`);
    for (const [name, us] of [...map.entries()].sort((a, b) => b[1] - a[1])) {
      if (us < 5000) break;
      console.log(`    ${name.slice(0, 70).padEnd(70)} ${(us / 1000).toFixed(0).padStart(5)}`);
    }
  };
  list('sampled functions, own time', own);
  list('sampled functions, with their callees', total);
}

const {server, url} = await serve(buildDir);
try {
  for (let run = 0; run < starts; ++run) {
    const phone = await openPhone({width: 390, height: 844, deviceScaleFactor: 1});
    try {
      const {page, cdp} = phone;
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: kThrottle});
      await page.addInitScript(watchStart);
      const events = [];
      cdp.on('Tracing.dataCollected', (m) => events.push(...m.value));
      const finished = new Promise((done) => cdp.once('Tracing.tracingComplete', done));
      await cdp.send('Tracing.start', {
        transferMode: 'ReportEvents',
        traceConfig: {
          includedCategories: ['devtools.timeline', 'v8', 'v8.wasm', 'blink.user_timing', 'toplevel',
                               'loading', 'gpu', 'disabled-by-default-devtools.timeline',
                               'disabled-by-default-v8.compile', 'disabled-by-default-v8.wasm.detailed'],
        },
      });
      if (cpu) {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', {interval: 200});
        await cdp.send('Profiler.start');
      }
      await page.goto(url);
      let state;
      for (const start = Date.now(); Date.now() - start < 30000; await page.waitForTimeout(50)) {
        state = await page.evaluate(() => window.tenfold.state());
        if (state.ready && state.firstFrameMs > 0) break;
      }
      if (!(state?.ready && state.firstFrameMs > 0))
        throw new Error('no first frame in 30 s; last state ' + JSON.stringify(state));
      const marks = await page.evaluate(() => window.tenfoldStartMarks);
      const profile = cpu ? (await cdp.send('Profiler.stop')).profile : null;
      await cdp.send('Tracing.end');
      await finished;
      if (traceFile) writeFileSync(starts > 1 ? `${traceFile}.${run + 1}` : traceFile,
                                   JSON.stringify({traceEvents: events}));

      console.log(`start ${run + 1}: first frame ends at ${state.firstFrameMs.toFixed(0)} ms ` +
                  `(CPU throttled ${kThrottle}x, 390x844)`);
      console.log('  the page\'s milestones (ms since navigation: start - end, took):');
      marks.sort((a, b) => a[1] - b[1]);
      for (const [what, begin, end] of marks)
        console.log(`    ${what.padEnd(44)} ${begin.toFixed(0).padStart(5)} - ${end.toFixed(0).padStart(5)}` +
                    `  ${(end - begin).toFixed(0).padStart(5)}`);

      // Trace times are microseconds of the browser's monotonic clock: the navigation's start
      // marks page time 0.
      const nav = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame &&
                                     e.args?.data?.documentLoaderURL?.startsWith(url));
      const originUs = nav ? nav.ts : Math.min(...events.filter((e) => e.ts > 0).map((e) => e.ts));
      const endUs = originUs + state.firstFrameMs * 1000;
      const {tasks, self, top} = mainThreadBreakdown(events, originUs, endUs);
      printPhases(marks, state.firstFrameMs, top, originUs);
      console.log(`  main thread up to the first frame: busy ${(tasks / 1000).toFixed(0)} ms of ` +
                  `${state.firstFrameMs.toFixed(0)}; own time by event (>= 5 ms):`);
      for (const [name, us] of [...self.entries()].sort((a, b) => b[1] - a[1])) {
        if (us < 5000) continue;
        console.log(`    ${name.padEnd(52)} ${(us / 1000).toFixed(0).padStart(5)}`);
      }
      // Work off the main thread that the start waits for: the wasm compile's own threads.
      const wasm = events.filter((e) => e.ph === 'X' && /wasm/i.test(e.name) && e.ts < endUs);
      const byName = new Map();
      for (const e of wasm) byName.set(e.name, (byName.get(e.name) ?? 0) + (e.dur ?? 0));
      if (byName.size) {
        console.log('  wasm events, all threads (total ms):');
        for (const [name, us] of [...byName.entries()].sort((a, b) => b[1] - a[1]).slice(0, 8))
          console.log(`    ${name.padEnd(52)} ${(us / 1000).toFixed(0).padStart(5)}`);
      }
      if (profile) printProfile(profile, originUs, endUs);
      if (profile && traceFile)
        writeFileSync(`${traceFile}.cpuprofile`, JSON.stringify({...profile, originUs, endUs}));
    } finally {
      await phone.close();
    }
  }
} finally {
  server.close();
}
