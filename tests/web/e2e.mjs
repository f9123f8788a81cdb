// The five programs' pages in headless Chromium. Each check plays inputs into a page and compares
// the canvas with the headless runner's picture for the same script, or checks what the page does
// around the program. Prints "N passed, N failed" and exits non-zero when any check failed.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import {
  canvasIndices, chromiumArgs, findChromium, openProgram, outDir, playScript, replayShots, replayTool,
  serve, settle, site, sleep, W,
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

export { W, canvasIndices };
