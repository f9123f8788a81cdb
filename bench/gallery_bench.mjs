// How long a class's gallery takes: 30 saved sessions of five minutes each (six of each program),
// made into cards by `replay gallery` and by the pages' class.html in headless Chromium, from the
// moment the files are given to the moment the last card shows. A figure for docs/figures.md, not
// a test: run it on a quiet machine, and on two cores as a school laptop has them:
//
//   ./scripts/web --build-only && taskset -c 0,1 node bench/gallery_bench.mjs [COUNT] [MINUTES]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import { chromiumArgs, findChromium, replayTool, serve, site } from '../tests/web/harness.mjs';
import { writeClass } from './gallery_sessions.mjs';

const count = Number(process.argv[2] || 30);
const minutes = Number(process.argv[3] || 5);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gallery-bench-'));
const files = writeClass(dir, count, minutes);

// Sessions whose program ended before their last line make shorter runs: say so.
let ended = 0;
for (const file of files) {
  const program = path.basename(file).replace(/^pupil\d+-|\.replay$/g, '');
  const r = spawnSync(replayTool, [program, file, '--seed', '1'], { encoding: 'utf8' });
  if (r.stderr.includes('before line')) ++ended;
}

let started = process.hrtime.bigint();
const cli = spawnSync(replayTool, ['gallery', ...files, '--out', path.join(dir, 'class.html')], { encoding: 'utf8' });
const cliMs = Number(process.hrtime.bigint() - started) / 1e6;
if (cli.status !== 0) throw new Error(`replay gallery: ${cli.status} ${cli.stderr}`);

const server = await serve(site);
const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
await page.goto(`${server.base}class.html`);
await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
// The longest the page's main thread was busy at once while the cards were made.
await page.evaluate(() => {
  window.longest = 0;
  let last = performance.now();
  const tick = () => {
    const now = performance.now();
    window.longest = Math.max(window.longest, now - last);
    last = now;
    window.ticking = setTimeout(tick, 0);
  };
  tick();
});
started = process.hrtime.bigint();
await page.setInputFiles('#files', files);
await page.waitForFunction((n) => document.querySelectorAll('#cards figure.card img.final').length === n,
  count, { timeout: 600000, polling: 50 });
const pageMs = Number(process.hrtime.bigint() - started) / 1e6;
const longest = await page.evaluate(() => { clearTimeout(window.ticking); return window.longest; });
const workers = await page.evaluate(() => Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1)));
await browser.close();
await server.close();
fs.rmSync(dir, { recursive: true, force: true });

console.log(`${count} sessions of ${minutes} min (${ended} end before their last line), ${os.cpus().length} cores seen`);
console.log(`replay gallery: ${(cliMs / 1000).toFixed(2)} s`);
console.log(`class.html: ${(pageMs / 1000).toFixed(2)} s with ${workers} worker(s); the page's longest busy stretch ${longest.toFixed(0)} ms`);
