// The browser tests, one file after another (they share the browser and the ports), each as
// TAP; ends non-zero when any fails. Node 18's test runner has no --test-concurrency, so the
// order is kept here.
//   node run.mjs [FILE.test.mjs ...]      (default: every *.test.mjs here)
import {spawnSync} from 'node:child_process';
import {readdirSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const files = process.argv.length > 2
  ? process.argv.slice(2)
  : readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort();

const failed = [];
for (const file of files) {
  const run = spawnSync(process.execPath, ['--test', '--test-reporter=tap', join(here, file)],
                        {stdio: 'inherit', cwd: here});
  if (run.status !== 0) failed.push(`${file} (${run.status ?? run.signal})`);
}
console.log(`browser tests: ${files.length - failed.length} of ${files.length} files passed` +
            (failed.length ? `; failed: ${failed.join(', ')}` : ''));
process.exit(failed.length ? 1 : 0);
