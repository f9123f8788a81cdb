// node tests/web/main_thread.mjs [TURNS]: how busy a page at rest keeps the browser's main thread,
// 3 s in each of the programs' polling menus (1280x720), each figure printed with its bound: under
// 1% in a menu, and hanoi's disc prompt, which changes colour every 50 ms, within half a point of
// a bare page that does only that, measured beside it TURNS times in turn (default 2). A figure
// over its bound is printed as such: a loaded machine adds to every figure, so it decides nothing.
import { chromium } from 'playwright-core';
import { chromiumArgs, findChromium, serve, site, sleep } from './harness.mjs';
import { atRest, blinks, pollingMenus } from './polling_menus.mjs';

const turns = Number(process.argv[2] || 2);
const bound = 0.01;
const besideBare = 0.005;

// A page that does nothing but what hanoi's disc prompt must: wake every 50 ms and change the
// prompt's rows of a picture the size of hanoi's here.
const bareBlink = `<!doctype html><body style="margin:0;background:#000"><canvas width="960" height="720"></canvas><script>
  const c = document.querySelector('canvas').getContext('2d', { alpha: false, desynchronized: true });
  const rows = c.createImageData(360, 26);
  let n = 0;
  (function tick() { rows.data.fill(++n % 2 ? 255 : 0); c.putImageData(rows, 300, 600); setTimeout(tick, 50); })();
</script></body>`;

// The share of the main thread a page keeps busy over 3 s.
async function busyShare(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = Date.now(), b0 = await busy();
  await sleep(3000);
  return (await busy() - b0) / ((Date.now() - t0) / 1000);
}

const percent = (share) => `${(share * 100).toFixed(2)}%`;
const verdict = (share, limit) => (share < limit ? 'within' : 'OVER');

const { base, close } = await serve(site);
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs });
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
console.log('main thread busy, 3 s at rest (1280x720):');
for (const [program, script, where] of pollingMenus) {
  const page = await atRest(context, base, program, script);
  const name = `${program}, ${where}`.padEnd(28);
  if (!blinks(program, script)) {
    const share = await busyShare(context, page);
    console.log(`  ${name} ${percent(share).padStart(6)}  bound ${percent(bound)}: ${verdict(share, bound)}`);
  } else {
    // Beside the bare page, in turn: what other work on the machine adds to both.
    for (let turn = 1; turn <= turns; ++turn) {
      const bare = await context.newPage();
      await bare.setContent(bareBlink);
      await sleep(600);
      const floor = await busyShare(context, bare);
      await bare.close();
      const share = await busyShare(context, page);
      console.log(`  ${name} ${percent(share).padStart(6)}  bound ${percent(floor + besideBare)} (a bare page blinking as ` +
        `often ${percent(floor)}, + ${percent(besideBare)}): ${verdict(share, floor + besideBare)}, turn ${turn} of ${turns}`);
    }
  }
  await page.close();
}
await browser.close();
await close();
