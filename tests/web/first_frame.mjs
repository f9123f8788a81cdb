// node tests/web/first_frame.mjs [RUNS] [THROTTLED_RUNS]: how long each program's page takes to its
// first picture, side by side with a bare page that only draws one 640x480 canvas, in one run on
// one server: a fresh browser profile for every page (nothing kept, no offline copy), the pages
// taken in turn, RUNS times (default 15); then THROTTLED_RUNS times (default 5) with Lighthouse's
// mobile profile applied to every page (its slow 4G and a 4x slower CPU) and the .gz copies served.
// Prints the medians and each program's ratio to the bare page, marking a program over its target
// (2x the bare page locally, 2.5x throttled).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, findChromium, serve, site } from './harness.mjs';

const runs = Number(process.argv[2] || 15);
const throttledRuns = Number(process.argv[3] || 5);
const programs = ['flowtrace', 'hanoi', 'plusminus', 'gridpaint', 'penplot'];
const bare = `<!doctype html>
<html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0;background:#000"><canvas id="screen" width="640" height="480"></canvas>
<script>
  const c = document.getElementById('screen').getContext('2d', { alpha: false });
  const image = c.createImageData(640, 480);
  for (let i = 0; i < image.data.length; i += 4) { image.data[i + 2] = 170; image.data[i + 3] = 255; }
  c.putImageData(image, 0, 0);
  requestAnimationFrame(function () { window.KitPage = { firstFrameAt: performance.now() }; });
</script></body></html>
`;

// When the page's first picture was on the screen. Asked through the protocol with a few bytes of
// script: playwright's own waiting puts some 300 KB of script into the page, which would run on
// the page's main thread while it is still busy with its start.
async function firstFrameAt(cdp) {
  const wait = 'new Promise(function (resolve, reject) { const t0 = performance.now(); (function poll() {' +
    ' if (window.KitFirst && KitFirst.shownAt) resolve(KitFirst.shownAt);' +
    ' else if (window.KitPage && KitPage.firstFrameAt) resolve(KitPage.firstFrameAt);' +
    " else if (performance.now() - t0 > 20000) reject(new Error('no first picture in 20 s'));" +
    ' else setTimeout(poll, 20); })(); })';
  const r = await cdp.send('Runtime.evaluate', { expression: wait, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails) throw new Error(`${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'first-frame-'));
fs.cpSync(site, dir, { recursive: true });
fs.writeFileSync(path.join(dir, 'bare.html'), bare);
// Lighthouse's mobile profile as it applies it to a page (its "devtools" throttling).
async function throttle(cdp) {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 562.5, downloadThroughput: (1474.56 * 1024) / 8, uploadThroughput: (675 * 1024) / 8,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs });
for (const [label, count, gzip, limit] of [['local', runs, false, 2], ['mobile profile, .gz served', throttledRuns, true, 2.5]]) {
  if (count === 0) continue;
  const { base, close } = await serve(dir, { gzip });
  const times = Object.fromEntries(['bare', ...programs].map((p) => [p, []]));
  for (let run = 0; run < count; ++run) {
    for (const name of Object.keys(times)) {
      const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      if (gzip) await throttle(cdp);
      await page.goto(`${base}${name}.html`);
      times[name].push(await firstFrameAt(cdp));
      await context.close();
    }
  }
  await close();
  const b = median(times.bare);
  console.log(`first picture, ${label}, median of ${count} (1366x768, a fresh profile each time, served from 127.0.0.1):`);
  console.log(`  bare page   ${b.toFixed(0)} ms`);
  for (const p of programs) {
    const ratio = median(times[p]) / b;
    console.log(`  ${p.padEnd(11)} ${median(times[p]).toFixed(0)} ms  ${ratio.toFixed(2)}x${ratio > limit ? `  over ${limit}x` : ''}`);
  }
}
await browser.close();
fs.rmSync(dir, { recursive: true, force: true });
