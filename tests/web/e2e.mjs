// The five programs' pages in headless Chromium. Each check plays inputs into a page and compares
// the canvas with the headless runner's picture for the same script, or checks what the page does
// around the program. Prints "N passed, N failed" and exits non-zero when any check failed.
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import {
  canvasIndices, chromiumArgs, findChromium, keepPictures, openProgram, outDir, playScript, replayShots, replayTool,
  serve, settle, site, sleep, W, writePngIndices,
} from './harness.mjs';
import * as picture from './picture.mjs';
import * as touchKeys from './touch_keys.mjs';
import * as loading from './loading.mjs';
import * as session from './session.mjs';
import * as time from './time.mjs';
import * as worksheet from './worksheet.mjs';
import * as gallery from './gallery.mjs';
import * as programEnds from './program_ends.mjs';
import * as linkBomb from './link_bomb.mjs';
import * as devices from './devices.mjs';
import * as firstPicture from './first_picture.mjs';
import * as task from './task.mjs';
import * as scorm from './scorm.mjs';
import { atRest, blinks, pollingMenus } from './polling_menus.mjs';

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
  const title = await page.title();
  await page.keyboard.down('ControlRight');
  await page.keyboard.press('ShiftRight');
  await page.keyboard.up('ControlRight');
  for (const k of ['KeyR', 'ArrowRight', 'KeyU', 'Enter']) await page.keyboard.press(k);
  await sleep(3000);
  const problems = await playScript(page, 'shot drawn.png\n', expected, 'penplot-russian');
  // The bar and the title show the switch while Russian letters are on, and no more after it.
  if (!(await page.isVisible('#layout')) || (await page.textContent('#layout')) !== 'РУС') problems.push('the bar does not show РУС');
  if ((await page.title()) !== `${title} - РУС`) problems.push(`the title is "${await page.title()}"`);
  await page.keyboard.down('ControlLeft');
  await page.keyboard.press('ShiftLeft');
  await page.keyboard.up('ControlLeft');
  if ((await page.isVisible('#layout')) || (await page.title()) !== title) problems.push('РУС stays after the switch back to Latin');
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
});


// The seven moves of three discs, as two peg digits each.
const hanoiSolution = ['1 3', '1 2', '3 2', '1 3', '2 1', '2 3', '1 3'];

// With the keyboard, and on a tablet with the on-screen keys alone.
for (const keys of ['keyboard', 'screen']) {
check(`hanoi solves three discs with ${keys === 'screen' ? 'on-screen keys' : 'keys'} and shows the result panel`, async ({ browser, base }) => {
  const label = keys === 'screen' ? 'hanoi-onscreen' : 'hanoi';
  const moves = hanoiSolution.map((m) => `key ${m}\n`).join('');
  const script = `key 3\nshot discs.png\n${moves}wait 100\nshot result.png\n`;
  const expected = replayShots('hanoi', script);
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: keys === 'screen' });
  const page = await openProgram(context, base, 'hanoi');
  // Up to the last move the pictures come to rest and must be the runner's.
  const problems = await playScript(page, `key 3\nshot discs.png\n${moves}`, expected.shots, label, { keys });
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
  writePngIndices(path.join(outDir, `${label}-result.png`), got);
  if (diff) {
    problems.push(`${label}: result.png: ${diff} pixels differ from the runner's picture outside the banner's colour; ` +
      keepPictures(`${label}-result`, got, want));
  }
  // The answer "Д" starts a new game: the tower's cyan bottom disc on peg 3 gives way to the red peg.
  await playScript(page, keys === 'screen' ? 'key д\n' : 'key l\n', {}, label, { keys });
  let back = false;
  for (let tries = 0; tries < 50 && !back; ++tries) {
    await sleep(100);
    back = (await canvasIndices(page))[320 * W + 480] === 4;
  }
  if (!back) problems.push(`${label}: "Д" did not start a new game`);
  problems.push(...page.kitErrors);
  await context.close();
  if (problems.length) throw new Error(problems.join('\n'));
});
}

check('plusminus reaches 10 with mouse clicks on a canvas shown twice as large (?scale=integer)', async ({ browser, base }) => {
  const click = (x, y) => `mouse ${x} ${y}\ndown\nup\n`;
  const script = 'shot start.png\n' + ['+', '+', '+', '+', '-'].map((c) => click(c === '+' ? 338 : 370, 98)).join('') +
    'shot program.png\n' + click(255, 420) + 'shot ten.png\n';
  const expected = replayShots('plusminus', script);
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await openProgram(context, base, 'plusminus', { query: '&scale=integer' });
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

// How busy they keep the main thread meanwhile is a figure of tests/web/main_thread.mjs.
check("a page sitting in any polling menu draws nothing; hanoi's disc prompt goes on changing colour", async ({ context, base }) => {
  const problems = [];
  for (const [program, script, where] of pollingMenus) {
    const page = await atRest(context, base, program, script);
    const frames = () => page.evaluate(() => KitPage.frames);
    const before = await frames();
    await sleep(1000);
    const drawn = await frames() - before;
    // 20 a second; a busy machine may take a few of them late.
    if (blinks(program, script) ? drawn < 5 : drawn !== 0) problems.push(`${program}, ${where}: ${drawn} pictures in 1 s`);
    await page.close();
  }
  if (problems.length) throw new Error(problems.join('\n'));
});

check('a hidden page draws nothing and polls about once a second; shown again, it shows the latest picture', async ({ browser, base }) => {
  // A picture of twice 640x480, with room for the bar above it.
  const context = await browser.newContext({ viewport: { width: 1280, height: 1040 } });
  // Headless Chromium never hides a page by itself, so the page is told it is hidden as a
  // browser tells it.
  const setHidden = (page, hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const problems = [];
  // hanoi's disc prompt changes colour every 50 ms.
  const hanoi = await openProgram(context, base, 'hanoi');
  await setHidden(hanoi, true);
  const before = await hanoi.evaluate(() => ({ paints: KitPage.paints, frames: KitPage.frames }));
  await sleep(1500);
  const after = await hanoi.evaluate(() => ({ paints: KitPage.paints, frames: KitPage.frames }));
  if (after.paints !== before.paints) problems.push(`hidden, the page drew ${after.paints - before.paints} times`);
  if (after.frames === before.frames) problems.push('the program did not go on while hidden');
  await setHidden(hanoi, false);
  const shown = await hanoi.evaluate(() => {
    const f = KitPage.frame.getContext('2d').getImageData(0, 0, 640, 480).data;
    const c = document.getElementById('screen'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const k = c.width / 640;  // 2, a whole multiple
    let diff = 0;
    for (let y = 0; y < 480; y += 3) for (let x = 0; x < 640; x += 3) {
      const o = ((y * k) * c.width + x * k) * 4, q = (y * 640 + x) * 4;
      if (d[o] !== f[q] || d[o + 1] !== f[q + 1] || d[o + 2] !== f[q + 2]) ++diff;
    }
    return diff;
  });
  if (shown) problems.push(`shown again, ${shown} sampled pixels are not the program's latest picture`);
  await hanoi.close();

  // flowtrace's mode dialog polls the pointer and the keyboard.
  const flow = await openProgram(context, base, 'flowtrace');
  await settle(flow);
  await setHidden(flow, true);
  const w0 = await flow.evaluate(() => KitPage.waits);
  await sleep(3000);
  const waits = await flow.evaluate(() => KitPage.waits) - w0;
  if (waits > 5) problems.push(`hidden for 3 s, the mode dialog polled ${waits} times`);
  await setHidden(flow, false);
  const w1 = await flow.evaluate(() => KitPage.waits);
  await sleep(500);
  if (await flow.evaluate(() => KitPage.waits) - w1 < 5) problems.push('shown again, the mode dialog does not poll as before');
  await context.close();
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

// The bar's save button: the saved session, replayed by the runner with its seed, ends at the
// picture the page shows.
check("the index lists each task set, in order, each task a link with its target's picture", async ({ context, base }) => {
  const page = await context.newPage();
  await page.goto(`${base}index.html`);
  const problems = [];
  for (const program of ['gridpaint', 'penplot']) {
    // The set as the runner knows it: one list item a task.
    const list = path.join(outDir, `${program}-tasks.html`);
    const made = spawnSync(replayTool, ['targets', program, list, '--out', outDir], { encoding: 'utf8' });
    if (made.status !== 0) throw new Error(`the runner's targets: ${made.stderr}`);
    const count = fs.readFileSync(list, 'utf8').split('<li>').length - 1;
    const links = page.locator(`.tasks a[href^="${program}.html?task="]`);
    if (count < 20 || (await links.count()) !== count) problems.push(`${program}: ${await links.count()} links for ${count} tasks`);
    for (let i = 0; i < count; ++i) {
      const link = links.nth(i);
      await link.scrollIntoViewIfNeeded();
      const seen = await link.evaluate(async (a) => {
        const img = a.querySelector('img');
        await img.decode().catch(() => {});
        return { href: a.getAttribute('href'), alt: img.alt, width: img.naturalWidth, text: a.textContent.trim() };
      });
      if (seen.href !== `${program}.html?task=${i + 1}`) problems.push(`${program} link ${i + 1}: ${seen.href}`);
      if (!/[а-яё]/i.test(seen.alt) || seen.width === 0) problems.push(`${program} task ${i + 1}: ${JSON.stringify(seen)}`);
      if (!seen.text.startsWith(`${i + 1}. `)) problems.push(`${program} task ${i + 1} reads "${seen.text}"`);
    }
  }
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
});

check('a session saved from the bar replays in the runner to the same picture', async ({ context, base }) => {
  const page = await openProgram(context, base, 'flowtrace');
  const button = page.locator('#save');
  if ((await button.textContent()) !== 'Сохранить') throw new Error('the bar has no "Сохранить" button');
  // Mode 3 (a random layout, drawn from the seed), the trace table, a cell typed, the pointer moved.
  await playScript(page, 'key Down Down Enter\nkey Down Enter\ntype 10+0\nkey Right\nmouse 100 60\nkey Esc\n', {}, 'record');
  await settle(page);
  // The pupil's name, typed into the bar, is the field's and not the program's.
  const got = await canvasIndices(page);
  await page.type('#pupil', 'Иванов Петя, 7Б');
  await page.keyboard.press('Enter');
  await settle(page);
  const typed = await canvasIndices(page);
  if (!typed.every((v, i) => v === got[i])) throw new Error('the keys typed into the name reached the program');
  const [download] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const text = fs.readFileSync(await download.path(), 'utf8');
  if (!/^flowtrace-Ivanov-Petya-\d{8}-\d{6}\.replay$/.test(download.suggestedFilename())) {
    throw new Error(`the file is named ${download.suggestedFilename()}`);
  }
  if (!text.startsWith('# replay flowtrace --seed 1 --tasks 2\n# pupil Иванов Петя, 7Б\n')) {
    throw new Error(`the recording starts with ${text.split('\n').slice(0, 2).join(' / ')}`);
  }
  const kept = await page.evaluate(() => localStorage.getItem('executors-pupil'));
  if (kept !== 'Иванов Петя, 7Б') throw new Error(`the page keeps the name as ${kept}`);
  await page.close();
  const run = replayShots('flowtrace', `${text}shot end.png\n`);
  if (run.status !== 0) throw new Error(`the runner did not play the recording (${run.status}): ${run.stderr}\n${text}`);
  const want = run.shots['end.png'];
  const diff = got.reduce((n, v, i) => n + (v !== want[i] ? 1 : 0), 0);
  writePngIndices(path.join(outDir, 'record-page.png'), got);
  if (diff) throw new Error(`${diff} pixels differ from the replayed recording; ${keepPictures('record-page', got, want)}:\n${text}`);
});

picture.register(check);
touchKeys.register(check);
loading.register(check);
session.register(check);
time.register(check);
worksheet.register(check);
gallery.register(check);
programEnds.register(check);
linkBomb.register(check);
devices.register(check);
firstPicture.register(check);
task.register(check);
scorm.register(check);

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
  // A picture kept from a failure before must not pass for one of this run.
  for (const f of fs.readdirSync(outDir)) if (f.endsWith('-actual.png')) fs.rmSync(path.join(outDir, f));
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

