// A tablet: a finger on the canvas is the left button, and the on-screen keys type what the
// keyboard types. Each check plays a script with them and compares with the runner's pictures.
import path from 'node:path';
import { canvasIndices, keepPictures, openProgram, outDir, playScript, replayShots, settle, started, W, writePngIndices } from './harness.mjs';

const tablet = { viewport: { width: 1280, height: 800 }, hasTouch: true };

async function sameAsRunnerOn(context, base, program, label, script, options) {
  const expected = replayShots(program, script);
  if (expected.status === 2) throw new Error(`${label}: the runner refused the script: ${expected.stderr}`);
  const page = await openProgram(context, base, program);
  const problems = await playScript(page, script, expected.shots, label, options);
  problems.push(...page.kitErrors.map((e) => `${label}: page error: ${e}`));
  return { page, problems };
}

// Every key of each program's panel, as the replay script names it.
const panels = {
  hanoi: '1 2 3 4 5 6 7 Backspace F1 Esc д н',
  gridpaint: 'a b c d e f g h i j k l m n o 0 1 2 3 4 5 6 7 8 9 F5 F6 F7 F8 Left Right Space Enter Backspace F1 Esc',
  penplot: 'u d l r a b Left Right Space Enter Backspace Esc',
  flowtrace: '0 1 2 3 4 5 6 7 8 9 + - < = > д а н е т Left Right Up Down Enter Backspace Esc F1',
  plusminus: '',
};

export function register(check) {
  check('plusminus reaches 10 by taps of a finger; the page neither scrolls, zooms nor opens a menu', async ({ browser, base }) => {
    const tap = (x, y) => `mouse ${x} ${y}\ndown\nup\n`;
    const script = ['+', '+', '+', '+', '-'].map((c) => tap(c === '+' ? 338 : 370, 98)).join('') +
      'shot program.png\n' + tap(255, 420) + 'shot ten.png\n';
    const context = await browser.newContext(tablet);
    const { page, problems } = await sameAsRunnerOn(context, base, 'plusminus', 'plusminus-touch', script, { pointer: 'touch' });
    // What the browser would have done with the finger is cancelled on the canvas.
    const r = await page.evaluate(() => {
      const c = document.getElementById('screen'), b = c.getBoundingClientRect();
      const seen = {};
      for (const type of ['touchstart', 'touchmove', 'contextmenu']) {
        document.addEventListener(type, (e) => { seen[type] = e.defaultPrevented; });
      }
      const at = { clientX: b.left + 10, clientY: b.top + 10 };
      const touch = new Touch(Object.assign({ identifier: 7, target: c }, at));
      c.dispatchEvent(new TouchEvent('touchstart', { touches: [touch], changedTouches: [touch], bubbles: true, cancelable: true }));
      c.dispatchEvent(new TouchEvent('touchmove', { touches: [touch], changedTouches: [touch], bubbles: true, cancelable: true }));
      c.dispatchEvent(new TouchEvent('touchend', { touches: [], changedTouches: [touch], bubbles: true, cancelable: true }));
      c.dispatchEvent(new MouseEvent('contextmenu', Object.assign({ bubbles: true, cancelable: true }, at)));
      return { seen, action: getComputedStyle(c).touchAction };
    });
    for (const type of ['touchstart', 'touchmove', 'contextmenu']) {
      if (r.seen[type] !== true) problems.push(`${type} on the canvas is left to the browser`);
    }
    if (r.action !== 'none') problems.push(`the canvas has touch-action ${r.action}`);
    if (await page.isVisible('#keys')) problems.push('plusminus reads no keys, but the page shows on-screen keys');
    await context.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a finger held on peg 1 and slid to peg 3 is a hanoi move, as with the mouse', async ({ browser, base }) => {
    const expected = replayShots('hanoi', 'key 3\nmouse 160 300\ndown\nmouse 240 300\nmouse 480 300\nshot moved.png\n').shots['moved.png'];
    const context = await browser.newContext(tablet);
    const page = await openProgram(context, base, 'hanoi');
    const problems = await playScript(page, 'key 3\nmouse 160 300\ndown\nmouse 240 300\nmouse 480 300\n', {}, 'hanoi-drag', { pointer: 'touch' });
    await settle(page);
    const got = await canvasIndices(page);
    writePngIndices(path.join(outDir, 'hanoi-drag-moved.png'), got);
    // The finger still on peg 3 starts the next move there (a light grey digit in the move box),
    // which the runner, resting between readings of a held button, does not get to; all else is
    // the runner's picture.
    const inBox = (i) => { const x = i % W, y = Math.floor(i / W); return x >= 297 && x <= 343 && y >= 393 && y <= 420; };
    const diff = got.filter((v, i) => v !== expected[i] && !inBox(i)).length;
    if (diff) problems.push(`hanoi-drag: ${diff} pixels outside the move box differ from the runner's picture; ${keepPictures('hanoi-drag-moved', got, expected)}`);
    if (!got.some((v, i) => inBox(i) && v === 7)) problems.push('hanoi-drag: the finger held on peg 3 does not start the next move');
    problems.push(...await playScript(page, 'up\n', {}, 'hanoi-drag', { pointer: 'touch' }));
    await context.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  // The programs typed on their panels alone, each key of a script a button.
  const typed = [
    ['penplot', 'key u u r r d d l a r b u Right r\nshot typed.png\nkey Enter\nwait 3000\nshot drawn.png\nkey Left Space Backspace\nshot cleared.png\n'],
    ['gridpaint', 'key b 5 F6 Right c 1 2 F5 Right o 1 5 F8 Right a 1 F7 Enter\nshot painted.png\nkey Left Space F1\nshot help.png\nkey Enter\nshot back.png\n'],
    ['flowtrace', 'key Enter\nshot main.png\nkey Down Enter\nkey 7 Backspace 5 + 3 Right 8 Down Left 9 > 8 Right д а Up н е т\nshot table.png\nkey Esc F1\nshot help.png\n'],
  ];
  for (const [program, script] of typed) {
    check(`${program} takes a program typed on its on-screen keys alone`, async ({ browser, base }) => {
      const context = await browser.newContext(tablet);
      const { page, problems } = await sameAsRunnerOn(context, base, program, `${program}-onscreen`, script, { keys: 'screen' });
      await context.close();
      if (problems.length) throw new Error(problems.join('\n'));
    });
  }

  check("each page's on-screen keys are exactly its program's, shown by themselves on a touch screen until a keyboard is used", async ({ browser, base }) => {
    const problems = [];
    const context = await browser.newContext(tablet);
    for (const [program, keys] of Object.entries(panels)) {
      const page = await context.newPage();
      await page.goto(`${base}${program}.html`);
      const r = await page.evaluate(() => ({
        keys: Array.from(document.querySelectorAll('#keys button'), (b) => b.dataset.key).join(' '),
        shown: !document.getElementById('keys').hidden,
        toggle: !document.getElementById('keys-toggle').hidden,
      }));
      await page.waitForFunction(() => KitPage.frames > 0);
      await page.screenshot({ path: path.join(outDir, `${program}-tablet.png`) });
      if (r.keys !== keys) problems.push(`${program}: the keys are "${r.keys}", not "${keys}"`);
      if (r.shown !== (keys !== '') || r.toggle !== (keys !== '')) problems.push(`${program}: panel shown ${r.shown}, its button ${r.toggle}`);
      if (r.shown) {
        // The picture leaves the panel its room.
        const overlap = await page.evaluate(() => {
          const a = document.getElementById('screen').getBoundingClientRect(), b = document.getElementById('keys').getBoundingClientRect();
          return a.right > b.left + 0.5 && b.right > a.left + 0.5 && a.bottom > b.top + 0.5 && b.bottom > a.top + 0.5;
        });
        if (overlap) problems.push(`${program}: the picture lies under the on-screen keys`);
      }
      await page.close();
    }
    // A key typed on a keyboard hides the panel, and it stays hidden on the next visit.
    const page = await openProgram(context, base, 'penplot');
    await settle(page);
    await page.keyboard.press('Space');
    if (await page.isVisible('#keys')) problems.push('the panel stays after a keyboard was used');
    await page.reload();
    await started(page);
    if (await page.isVisible('#keys')) problems.push('the panel is back on the next visit although a keyboard was used');
    // The bar's button brings it back and takes it away.
    await page.tap('#keys-toggle');
    if (!(await page.isVisible('#keys'))) problems.push("the bar's button does not show the panel");
    const covered = await page.evaluate(() => {
      const a = KitPage.canvasRect(), b = document.getElementById('keys').getBoundingClientRect();
      return a.right > b.left + 0.5 && b.right > a.left + 0.5 && a.bottom > b.top + 0.5 && b.bottom > a.top + 0.5;
    });
    if (covered) problems.push('the picture does not make room for the panel');
    await page.tap('#keys-toggle');
    if (await page.isVisible('#keys')) problems.push("the bar's button does not hide the panel");
    await context.close();

    // Without touch the panel waits for the bar's button.
    const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const dp = await openProgram(desk, base, 'gridpaint');
    if (await dp.isVisible('#keys')) problems.push('the panel shows without a touch screen');
    await dp.click('#keys-toggle');
    if (!(await dp.isVisible('#keys'))) problems.push("the bar's button does not show the panel with a mouse");
    await desk.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });
}

