// node tests/web/first_frame.mjs [RUNS]: how long each program's page takes to its first picture,
// side by side with a bare page that only draws one 640x480 canvas, in one run on one server: a
// fresh browser profile for every page (nothing kept, no offline copy), the pages taken in turn,
// RUNS times (default 15). Prints the medians and each program's ratio to the bare page.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, findChromium, serve, site } from './harness.mjs';

const runs = Number(process.argv[2] || 15);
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
    ' if (window.KitPage && KitPage.firstFrameAt) resolve(KitPage.firstFrameAt);' +
    " else if (performance.now() - t0 > 20000) reject(new Error('no first picture in 20 s'));" +
    ' else setTimeout(poll, 20); })(); })';
  const r = await cdp.send('Runtime.evaluate', { expression: wait, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails) throw new Error(`${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'first-frame-'));
fs.cpSync(site, dir, { recursive: true });
fs.writeFileSync(path.join(dir, 'bare.html'), bare);
const { base, close } = await serve(dir);
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs });
const times = Object.fromEntries(['bare', ...programs].map((p) => [p, []]));
for (let run = 0; run < runs; ++run) {
  for (const name of Object.keys(times)) {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(`${base}${name}.html`);
    times[name].push(await firstFrameAt(cdp));
    await context.close();
  }
}
await browser.close();
await close();
fs.rmSync(dir, { recursive: true, force: true });
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const b = median(times.bare);
console.log(`first picture, median of ${runs} (1366x768, a fresh profile each time, served from 127.0.0.1):`);
console.log(`  bare page   ${b.toFixed(0)} ms`);
for (const p of programs) console.log(`  ${p.padEnd(11)} ${median(times[p]).toFixed(0)} ms  ${(median(times[p]) / b).toFixed(1)}x`);
