// The five programs' pages in headless Chromium. Each check plays inputs into a page and compares
// the canvas with the headless runner's picture for the same script, or checks what the page does
// around the program. Prints "N passed, N failed" and exits non-zero when any check failed.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import {
  canvasIndices, chromiumArgs, findChromium, openProgram, outDir, playScript, replayShots, replayTool,
  serve, settle, site, sleep, W, writePngIndices,
} from './harness.mjs';

const checks = [];
function check(name, fn) { checks.push({ name, fn }); }

// One script, two players: the runner makes the expected pictures, the page must show the same.
async function sameAsRunner(context, base, program, label, script) {
  const expected = replayShots(program, script);
  if (expected.status !== 0 && expected.status !== null) {
    // A program that ended by itself gives its own code; anything else is a broken script.
    if (expected.status === 2) throw new Error(`${label}: the runner refused the script: ${expected.stderr}`);
  }
  const page = await openProgram(context, base, program);
  const problems = await playScript(page, script, expected.shots, label);
  problems.push(...page.kitErrors.map((e) => `${label}: page error: ${e}`));
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
}

check('penplot draws "R U" as the runner does', async ({ context, base }) => {
  await sameAsRunner(context, base, 'penplot', 'penplot-ru', [
    'shot start.png',
    'key r Right u',
    'shot typed.png',
    'key Enter',
    'wait 3000',
    'shot drawn.png',
  ].join('\n'));
});

check('penplot takes U and R from the Russian layout switch on physical keys', async ({ context, base }) => {
  // Right Ctrl + right Shift selects Russian letters: the keys R and U give к and г.
  const expected = replayShots('penplot', 'key к Right г Enter\nwait 3000\nshot drawn.png\n').shots;
  const page = await openProgram(context, base, 'penplot');
  await settle(page);
  await page.keyboard.down('ControlRight');
  await page.keyboard.press('ShiftRight');
  await page.keyboard.up('ControlRight');
  for (const k of ['KeyR', 'ArrowRight', 'KeyU', 'Enter']) await page.keyboard.press(k);
  await sleep(3000);
  const problems = await playScript(page, 'shot drawn.png\n', expected, 'penplot-russian');
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
});


// The seven moves of three discs, as two peg digits each.
const hanoiSolution = ['1 3', '1 2', '3 2', '1 3', '2 1', '2 3', '1 3'];

check('hanoi solves three discs with keys and shows the result panel', async ({ context, base }) => {
  const moves = hanoiSolution.map((m) => `key ${m}\n`).join('');
  const script = `key 3\nshot discs.png\n${moves}wait 100\nshot result.png\n`;
  const expected = replayShots('hanoi', script);
  const page = await openProgram(context, base, 'hanoi');
  // Up to the last move the pictures come to rest and must be the runner's.
  const problems = await playScript(page, `key 3\nshot discs.png\n${moves}`, expected.shots, 'hanoi');
  // The result panel's banner flashes blue and light blue for as long as no key comes, so the
  // picture never rests: the banner may show either colour, everything else must be equal.
  const banner = { x1: 237, y1: 382, x2: 412, y2: 397 };
  const want = expected.shots['result.png'];
  let got = null, diff = -1;
  for (let tries = 0; tries < 100 && diff !== 0; ++tries) {
    await sleep(100);
    got = await canvasIndices(page);
    diff = 0;
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < W; ++x) {
        const g = got[y * W + x], w = want[y * W + x];
        const inBanner = x >= banner.x1 && x <= banner.x2 && y >= banner.y1 && y <= banner.y2;
        if (g !== w && !(inBanner && ((g === 1 && w === 9) || (g === 9 && w === 1)))) ++diff;
      }
    }
  }
  writePngIndices(path.join(outDir, 'hanoi-result.png'), got);
  if (diff) problems.push(`hanoi: result.png: ${diff} pixels differ from the runner's picture outside the banner's colour`);
  problems.push(...page.kitErrors);
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
});

check('plusminus reaches 10 with mouse clicks on a canvas shown twice as large', async ({ browser, base }) => {
  const click = (x, y) => `mouse ${x} ${y}\ndown\nup\n`;
  const script = 'shot start.png\n' + ['+', '+', '+', '+', '-'].map((c) => click(c === '+' ? 338 : 370, 98)).join('') +
    'shot program.png\n' + click(255, 420) + 'shot ten.png\n';
  const expected = replayShots('plusminus', script);
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await openProgram(context, base, 'plusminus');
  const width = await page.evaluate(() => KitPage.canvasRect().width);
  const problems = width === 1280 ? [] : [`plusminus: the canvas is ${width} wide, not 1280`];
  problems.push(...await playScript(page, script, expected.shots, 'plusminus'));
  const cursor = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  if (cursor === 'none') problems.push('plusminus: the driver shows the pointer, but the page hides it');
  problems.push(...page.kitErrors);
  await context.close();
  if (problems.length) throw new Error(problems.join('\n'));
});

check("flowtrace's mode dialog takes Down and Enter", async ({ context, base }) => {
  await sameAsRunner(context, base, 'flowtrace', 'flowtrace',
    'shot dialog.png\nkey Down\nshot down.png\nkey Enter\nshot main.png\n');
});

check('Esc ends the program; the page says so and starts it again', async ({ context, base }) => {
  const page = await openProgram(context, base, 'penplot');
  await settle(page);
  const cursor = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  if (cursor !== 'none') throw new Error(`the pointer is hidden by the driver, but the canvas cursor is ${cursor}`);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
  if ((await page.getAttribute('body', 'data-ended')) !== '0') throw new Error('exit code is not 0');
  await Promise.all([page.waitForEvent('load'), page.click('#again')]);
  await page.waitForFunction(() => KitPage.frames > 0, null, { timeout: 20000 });
  if (!(await page.isHidden('#ended'))) throw new Error('the end notice stays after the new start');
  await settle(page);
  const expected = replayShots('penplot', 'shot start.png\n').shots;
  const problems = await playScript(page, 'shot start.png\n', expected, 'penplot-again');
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
});

check('a page sitting in a polling menu uses well under 2% of a core', async ({ context, base }) => {
  const page = await openProgram(context, base, 'flowtrace');
  await settle(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = Date.now(), b0 = await busy();
  await sleep(4000);
  const share = (await busy() - b0) / ((Date.now() - t0) / 1000);
  console.log(`     main thread busy ${(share * 100).toFixed(2)}% of the time in the mode dialog`);
  await page.close();
  if (share >= 0.02) throw new Error(`the page keeps ${(share * 100).toFixed(1)}% of a core busy`);
});

check('the picture keeps its aspect: integer factors where one fits, the largest fit elsewhere', async ({ browser, base }) => {
  const cases = [[1400, 1000, 1280, 960], [800, 500, 640, 480], [600, 400, 533, 400], [2000, 1300, 1920, 1440 > 1300 ? 1300 : 1440]];
  // 2000x1300 holds a factor of 2 only (1280x960), so that is what it gets.
  cases[3] = [2000, 1300, 1280, 960];
  const problems = [];
  for (const [vw, vh, w, h] of cases) {
    const context = await browser.newContext({ viewport: { width: vw, height: vh } });
    const page = await context.newPage();
    await page.goto(`${base}hanoi.html`);
    const r = await page.evaluate(() => { const b = KitPage.canvasRect(); return [Math.round(b.width), Math.round(b.height), b.left, b.top]; });
    if (r[0] !== w || r[1] !== h) problems.push(`${vw}x${vh}: the canvas is ${r[0]}x${r[1]}, not ${w}x${h}`);
    if (Math.abs(r[2] - (vw - r[0]) / 2) > 1 || Math.abs(r[3] - (vh - r[1]) / 2) > 1) problems.push(`${vw}x${vh}: not centred`);
    await context.close();
  }
  if (problems.length) throw new Error(problems.join('\n'));
});

check('a Russian system layout types CP866 letters from the typed character', async ({ context, base }) => {
  // The keys R and U of a Russian layout type к and г; the page's own switch stays on Latin.
  const expected = replayShots('penplot', 'key к Right г Enter\nwait 3000\nshot drawn.png\n').shots;
  const page = await openProgram(context, base, 'penplot');
  await settle(page);
  const cdp = await context.newCDPSession(page);
  const press = async (code, key, text, keyCode) => {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', code, key, text, windowsVirtualKeyCode: keyCode });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', code, key, windowsVirtualKeyCode: keyCode });
  };
  await press('KeyR', 'к', 'к', 82);
  await page.keyboard.press('ArrowRight');
  await press('KeyU', 'г', 'г', 85);
  await page.keyboard.press('Enter');
  await sleep(3000);
  const problems = await playScript(page, 'shot drawn.png\n', expected, 'penplot-system-russian');
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
});

check('a refused hanoi move sounds the tone for 100 ms', async ({ context, base }) => {
  const page = await openProgram(context, base, 'hanoi');
  await playScript(page, 'key 3\nkey 1 2\nkey 1 2\n', {}, 'hanoi-tone');
  await page.waitForFunction(() => KitPage.tones.length >= 2, null, { timeout: 5000 });
  const tones = await page.evaluate(() => KitPage.tones);
  await page.close();
  if (tones[0].hz !== 170 || tones[1].hz !== 0) throw new Error(`tones ${JSON.stringify(tones)}`);
  const ms = tones[1].at - tones[0].at;
  if (ms < 90 || ms > 400) throw new Error(`the tone lasted ${ms} ms`);
});

check('Alt+Enter switches the page to full screen and back without reaching the program', async ({ context, base }) => {
  const page = await openProgram(context, base, 'flowtrace');
  await settle(page);
  const before = await canvasIndices(page);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
  await settle(page);
  const after = await canvasIndices(page);
  // Enter alone would choose the mode dialog's first option; the picture must not have changed.
  const same = before.every((v, i) => v === after[i]);
  const ended = await page.evaluate(() => KitPage.exitCode);
  await page.close();
  if (!same || ended !== null) throw new Error('the key reached the program');
});

// The bar's record button: the saved session, replayed by the runner with its seed, ends at the
// picture the page shows.
check('a session saved from the bar replays in the runner to the same picture', async ({ context, base }) => {
  const page = await openProgram(context, base, 'flowtrace');
  const button = page.locator('#record');
  if ((await button.textContent()) !== 'Записать') throw new Error('the bar has no "Записать" button');
  await button.click();
  if ((await button.textContent()) !== '● Сохранить запись') throw new Error('the button did not turn into a save');
  // Mode 3 (a random layout, drawn from the seed), the trace table, a cell typed, the pointer moved.
  await playScript(page, 'key Down Down Enter\nkey Down Enter\ntype 10+0\nkey Right\nmouse 100 60\nkey Esc\n', {}, 'record');
  await settle(page);
  const [download] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const text = fs.readFileSync(await download.path(), 'utf8');
  if (!/^flowtrace-\d{8}-\d{6}\.replay$/.test(download.suggestedFilename())) {
    throw new Error(`the file is named ${download.suggestedFilename()}`);
  }
  if (!text.startsWith('# replay flowtrace --seed 1\n')) throw new Error(`the recording starts with ${text.split('\n')[0]}`);
  const got = await canvasIndices(page);
  await page.close();
  const run = replayShots('flowtrace', `${text}shot end.png\n`);
  if (run.status !== 0) throw new Error(`the runner did not play the recording (${run.status}): ${run.stderr}\n${text}`);
  const want = run.shots['end.png'];
  const diff = got.reduce((n, v, i) => n + (v !== want[i] ? 1 : 0), 0);
  writePngIndices(path.join(outDir, 'record-page.png'), got);
  if (diff) throw new Error(`${diff} pixels differ from the replayed recording:\n${text}`);
});

async function main() {
  const browserPath = findChromium();
  if (!browserPath) {
    console.error('web: no chromium on PATH');
    process.exit(1);
  }
  for (const f of [path.join(site, 'index.html'), replayTool]) {
    if (!fs.existsSync(f)) {
      console.error(`web: ${f} is missing; build the pages and the replay tool first (./scripts/test-web does)`);
      process.exit(1);
    }
  }
  fs.mkdirSync(outDir, { recursive: true });
  const only = process.argv[2] ? new RegExp(process.argv[2]) : null;
  const { server, base } = await serve(site);
  const browser = await chromium.launch({ executablePath: browserPath, headless: true, args: chromiumArgs });
  let passed = 0, failed = 0;
  for (const c of checks) {
    if (only && !only.test(c.name)) continue;
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const started = Date.now();
    try {
      await c.fn({ browser, context, base });
      ++passed;
      console.log(`ok   ${c.name} (${Date.now() - started} ms)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${c.name}\n     ${String(e && e.stack || e).split('\n').join('\n     ')}`);
    }
    await context.close();
  }
  await browser.close();
  server.close();
  console.log(`Pictures of the pages are in ${outDir}`);
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  console.log('web: 0 passed, 1 failed');
  process.exit(1);
});

