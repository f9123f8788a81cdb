// The program's first picture, in the page before the module is here: on every screen of the
// browser checks the module then shows the very same device pixels, and what is given meanwhile
// (keys, taps) reaches the program in order, as the runner takes the same script.
import { devices } from './devices.mjs';
import { playScript, replayShots, settle } from './harness.mjs';

const programs = ['flowtrace', 'hanoi', 'plusminus', 'gridpaint', 'penplot'];
const screens = [...devices, { name: 'desktop', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 }];

// A page whose module is held back until release() is called.
async function heldPage(context, base, program, query = '') {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.route('**/programs.wasm', async (route) => { await held; await route.continue(); });
  await page.goto(`${base}${program}.html?seed=1${query}`);
  page.kitErrors = errors;
  return { page, release };
}

// The canvas's device pixels, as a short digest and a count of colours.
const canvasPixels = () => {
  const c = document.getElementById('screen');
  const d = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
  return Array.from(d);
};

export function register(check) {
  check('the first picture is shown before the module is here, and the module shows the same pixels on every screen', async ({ browser, base }) => {
    const problems = [];
    for (const screen of screens) {
      const touch = screen.name !== 'desktop';
      // No offline copy: it would serve the module past the hold.
      const context = await browser.newContext({ ...screen, hasTouch: touch, isMobile: touch, serviceWorkers: 'block' });
      for (const program of programs) {
        const name = `${program}, ${screen.name}`;
        const { page, release } = await heldPage(context, base, program);
        await page.waitForFunction(() => KitFirst.shownAt !== null, null, { timeout: 10000 });
        if (await page.evaluate(() => KitPage.frames) !== 0) problems.push(`${name}: the module ran while held`);
        const early = await page.evaluate(canvasPixels);
        if (new Set(early).size < 2) problems.push(`${name}: the early picture is blank`);
        // The canvas right after the module's first picture, before anything else changes it.
        await page.evaluate(() => {
          const present = KitPage.present;
          KitPage.present = function (...args) {
            present.apply(this, args);
            if (KitPage.frames === 1) {
              const c = document.getElementById('screen');
              window.kitTakeover = Array.from(new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer));
            }
          };
        });
        release();
        try {
          await page.waitForFunction(() => window.kitTakeover !== undefined, null, { timeout: 20000 });
        } catch (e) {
          throw new Error(`${name}: ${await page.evaluate(() => `${KitPage.frames} ${document.body.className}`)}`);
        }
        const late = await page.evaluate(() => window.kitTakeover);
        let changed = early.length === late.length ? 0 : Infinity;
        for (let i = 0; i < early.length && changed !== Infinity; ++i) if (early[i] !== late[i]) ++changed;
        if (changed !== 0) problems.push(`${name}: ${changed} device pixels change when the program takes over`);
        problems.push(...page.kitErrors.map((e) => `${name}: page error: ${e}`));
        await page.close();
      }
      await context.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  // What give() does while the module is held must reach the program as the runner takes script.
  async function heldInput(browser, base, { program, device, script, give, held, label }) {
    const context = await browser.newContext({ ...device, serviceWorkers: 'block' });
    const expected = replayShots(program, `${script}\nshot end.png\n`).shots;
    const { page, release } = await heldPage(context, base, program);
    await page.waitForFunction(() => KitFirst.shownAt !== null, null, { timeout: 10000 });
    await give(page);
    const problems = [];
    const count = await page.evaluate(() => KitFirst.held);
    if (count !== held) problems.push(`${label}: ${count} events held, not ${held}`);
    release();
    await page.waitForFunction(() => KitPage.frames > 0, null, { timeout: 20000 });
    await settle(page);
    problems.push(...await playScript(page, 'shot end.png\n', expected, label));
    await context.close();
    return problems;
  }

  check('keys and taps given before the module is here reach the program in order', async ({ browser, base }) => {
    const problems = [
      // Keys on the keyboard, down and up each: penplot's program typed at once.
      ...await heldInput(browser, base, {
        program: 'penplot', device: { viewport: { width: 1366, height: 768 } }, script: 'key r Right u', held: 6, label: 'first-held-keys',
        give: async (page) => { for (const k of ['KeyR', 'ArrowRight', 'KeyU']) await page.keyboard.press(k); },
      }),
      // A quick tap on the on-screen keys: hanoi's disc count.
      ...await heldInput(browser, base, {
        program: 'hanoi', device: { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true }, script: 'key 4', held: 2,
        label: 'first-held-taps', give: (page) => page.tap('#keys button[data-key="4"]'),
      }),
    ];
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
