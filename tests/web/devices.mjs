// The pages on the screens schools hand out: phones held upright and sideways and a tablet, all by
// touch. The bar and the on-screen keys fit the screen and lie beside the picture, never over it,
// and the picture keeps at least one device pixel a picture pixel. Nothing moves once shown.
import path from 'node:path';
import { openProgram, outDir, settle, sleep } from './harness.mjs';

const programs = ['flowtrace', 'hanoi', 'plusminus', 'gridpaint', 'penplot'];
export const devices = [
  { name: 'phone upright', viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 },
  { name: 'phone sideways', viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 },
  { name: 'tablet', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 },
];

// What a page shows: the canvas, and each shown control of the bar and of the keys, with whether a
// finger at its centre lands on it.
function geometry() {
  const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const control = (e) => {
    const b = box(e);
    const hit = document.elementFromPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    return { name: e.id || e.textContent.trim(), box: b, reached: hit !== null && (hit === e || e.contains(hit)) };
  };
  const canvas = document.getElementById('screen');
  return {
    canvas: box(canvas), pixels: [canvas.width, canvas.height],
    bar: Array.from(document.querySelectorAll('#bar > *')).filter(shown).map(control),
    keys: Array.from(document.querySelectorAll('#keys button')).filter(shown).map(control),
    folded: document.getElementById('bar').classList.contains('menu'),
    view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
  };
}

const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
const inside = (b, v) => b.left >= -0.5 && b.top >= -0.5 && b.right <= v.width + 0.5 && b.bottom <= v.height + 0.5;

// The page's layout shifts (as the browser scores them) from its start.
export const watchShifts = () => {
  window.kitShifts = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (!e.hadRecentInput) window.kitShifts.push(e.value);
  }).observe({ type: 'layout-shift', buffered: true });
};

export function register(check) {
  check('on phones and a tablet every bar control and key is on the screen and reachable, none over the picture, the picture at least 640x480 device pixels', async ({ browser, base }) => {
    const problems = [];
    for (const device of devices) {
      const context = await browser.newContext({ ...device, hasTouch: true, isMobile: true });
      for (const program of programs) {
        const name = `${program}, ${device.name}`;
        const page = await openProgram(context, base, program);
        await settle(page);
        const g = await page.evaluate(geometry);
        await page.screenshot({ path: path.join(outDir, `${program}-${g.view.width}x${g.view.height}.png`) });
        if (g.pixels[0] < 640 || g.pixels[1] < 480) problems.push(`${name}: the picture has ${g.pixels.join('x')} device pixels`);
        if (!inside(g.canvas, g.view)) problems.push(`${name}: the picture reaches off the screen`);
        for (const c of [...g.bar, ...g.keys]) {
          if (!inside(c.box, g.view)) problems.push(`${name}: "${c.name}" reaches off the screen`);
          if (!c.reached) problems.push(`${name}: a finger on "${c.name}" does not reach it`);
          if (overlap(c.box, g.canvas)) problems.push(`${name}: "${c.name}" lies over the picture`);
        }
        if (program !== 'plusminus' && g.keys.length === 0) problems.push(`${name}: no on-screen keys`);
        if (g.folded) {
          // The menu holds every control of the bar, each on the screen and reachable.
          await page.tap('#menu');
          const open = await page.evaluate(geometry);
          const names = open.bar.map((c) => c.name);
          for (const id of ['save', 'open', 'link', 'fullscreen', 'offline']) {
            if (!names.includes(id)) problems.push(`${name}: the menu lacks ${id}`);
          }
          for (const c of open.bar) {
            if (!inside(c.box, open.view) || !c.reached) problems.push(`${name}: "${c.name}" in the menu is not reachable`);
          }
          await page.touchscreen.tap(g.canvas.right - 5, g.canvas.bottom - 5);
          if (await page.evaluate(() => document.getElementById('bar').classList.contains('open'))) problems.push(`${name}: a touch on the picture leaves the menu open`);
        }
        await page.close();
      }
      await context.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a control that a script puts into a folded bar waits in its menu, and the picture keeps its place', async ({ browser, base }) => {
    const context = await browser.newContext({ ...devices[0], hasTouch: true, isMobile: true });
    const page = await openProgram(context, base, 'gridpaint');
    const before = await page.evaluate(() => JSON.stringify(KitPage.canvasRect()));
    await page.evaluate(() => {
      const b = document.createElement('button');
      b.id = 'added';
      b.type = 'button';
      b.textContent = 'Новая кнопка с длинной надписью';
      document.getElementById('bar').appendChild(b);
    });
    await sleep(100);
    const problems = [];
    if (await page.isVisible('#added')) problems.push('the new control shows outside the menu');
    if (await page.evaluate(() => JSON.stringify(KitPage.canvasRect())) !== before) problems.push('the picture moved');
    await page.tap('#menu');
    if (!(await page.isVisible('#added'))) problems.push('the menu does not hold the new control');
    await page.tap('#added');
    if (await page.isVisible('#added')) problems.push('a choice in the menu leaves it open');
    await context.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('nothing on a page moves once it is shown (layout shifts under 0.01), on a desktop and on a tablet', async ({ browser, base }) => {
    const problems = [];
    for (const [label, options] of [['desktop', { viewport: { width: 1366, height: 768 } }], ['tablet', { ...devices[2], hasTouch: true, isMobile: true }]]) {
      const context = await browser.newContext(options);
      await context.addInitScript(watchShifts);
      for (const program of programs) {
        const page = await openProgram(context, base, program);
        await settle(page);
        await sleep(500);
        const shifts = await page.evaluate(() => window.kitShifts.reduce((a, b) => a + b, 0));
        console.log(`     ${program} on a ${label}: layout shift ${shifts.toFixed(4)}`);
        if (shifts >= 0.01) problems.push(`${program} on a ${label}: the page shifts by ${shifts.toFixed(3)}`);
        await page.close();
      }
      await context.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
