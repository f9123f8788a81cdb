// The program's clock in the teacher's hand on the page, through the bar's buttons: hanoi's glide
// and its tone at a quarter of the speed, a pause that holds the picture mid-glide and the keys
// typed in it, a step of one frame, and the session, which replays to the same picture; and none
// of it carried into the next start.
import path from 'node:path';
import { canvasIndices, openProgram, outDir, replayShots, settle, sleep, started, writePngIndices } from './harness.mjs';

const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

// Each frame of a move, as the runner shows it: the glide shows each for 20 ms of program time.
function framesOf(before, move, count = 120) {
  let script = `${before}${move}wait 10\nsnap 0.png\n`;
  for (let i = 1; i < count; ++i) script += `wait 20\nsnap ${i}.png\n`;
  const shots = replayShots('hanoi', script).shots;
  return Array.from({ length: count }, (_, i) => shots[`${i}.png`]);
}

// Keys pressed in the page, and how long until its picture last changed after them.
async function timed(page, keys) {
  await page.evaluate(() => { window.kitPresentAt = 0; });
  const start = await page.evaluate(() => performance.now());
  for (const k of keys) await page.keyboard.press(k);
  if (!(await settle(page, { timeoutMs: 20000 }))) throw new Error(`the move ${keys} never came to rest`);
  return (await page.evaluate(() => window.kitPresentAt)) - start;
}

const barState = (page) => page.evaluate(() => {
  const s = document.getElementById('time-state'), p = document.getElementById('time-pause');
  return `${s.hidden ? '' : s.textContent}|${p.getAttribute('aria-pressed')}`;
});

export function register(check) {
  check('hanoi slowed, paused mid-glide, stepped a frame and sped up with the bar\'s buttons; the tone keeps its pitch; the session replays the same', async ({ context, base }) => {
    const problems = [];
    const page = await openProgram(context, base, 'hanoi');
    await page.evaluate(() => {
      const present = KitPage.present;
      KitPage.present = function (...args) {
        window.kitPresentAt = performance.now();
        return present.apply(this, args);
      };
    });
    await page.keyboard.press('3');
    await settle(page);

    // The same glide, mirrored, at the normal speed and at a quarter.
    const normal = await timed(page, ['1', '2']);
    await page.click('#time-slower');
    await page.click('#time-slower');
    if ((await barState(page)) !== '×¼|false') problems.push(`at a quarter the bar shows ${await barState(page)}`);
    const quarter = await timed(page, ['2', '1']);
    const ratio = quarter / normal;
    if (!(ratio > 3.4 && ratio < 4.6)) problems.push(`the glide took ${normal} ms, at a quarter ${quarter} ms`);

    // Paused mid-glide: the picture holds, keys typed now wait, a step shows the next frame.
    const before = 'key 3\nkey 1 2\nkey 2 1\n';
    const frames = framesOf(before, 'key 1 2\n');
    await page.keyboard.press('1');
    await page.keyboard.press('2');
    await sleep(1500);
    await page.click('#time-pause');
    if ((await barState(page)) !== 'пауза|true') problems.push(`paused, the bar shows ${await barState(page)}`);
    await sleep(200);
    const held = await canvasIndices(page);
    await sleep(1000);
    if (!same(await canvasIndices(page), held)) problems.push('the picture moved in the pause');
    const k = frames.findIndex((f) => same(f, held));
    writePngIndices(path.join(outDir, 'time-paused.png'), held);
    if (k <= 0 || k >= frames.length - 2) {
      problems.push(`the paused picture is frame ${k} of the glide`);
    } else {
      await page.keyboard.press('1');
      await page.keyboard.press('2');  // a disc onto a smaller one: the tone, once the glide is over
      await page.click('#time-step');
      await sleep(400);
      if (!same(await canvasIndices(page), frames[k + 1])) problems.push('a step did not show the next frame alone');
      if ((await barState(page)) !== 'пауза|true') problems.push(`after a step the bar shows ${await barState(page)}`);
    }

    // On at half the speed: the tone sounds twice its 100 ms at its own pitch; then twice the speed.
    await page.click('#time-faster');
    const tonesBefore = await page.evaluate(() => KitPage.tones.length);
    await page.click('#time-pause');
    await page.waitForFunction((n) => KitPage.tones.slice(n).some((t) => t.hz === 170) &&
      KitPage.tones[KitPage.tones.length - 1].hz === 0, tonesBefore, { timeout: 15000 });
    const tones = await page.evaluate((n) => KitPage.tones.slice(n), tonesBefore);
    const on = tones.findIndex((t) => t.hz === 170);
    const length = tones[on + 1].at - tones[on].at;
    if (!(length > 170 && length < 320)) problems.push(`the tone lasted ${length} ms at half the speed`);
    for (let i = 0; i < 2; ++i) await page.click('#time-faster');
    if ((await barState(page)) !== '×2|false') problems.push(`at twice the bar shows ${await barState(page)}`);
    await settle(page, { timeoutMs: 10000 });

    // The session holds the program's keys alone and replays, at the normal pace, to this picture.
    const got = await canvasIndices(page);
    writePngIndices(path.join(outDir, 'time-end.png'), got);
    const text = await page.evaluate(() => KitRecord.text());
    const keys = text.split('\n').filter((l) => l.startsWith('key ')).map((l) => l.slice(4)).join(' ');
    if (keys !== '3 1 2 2 1 1 2 1 2') problems.push(`the session has the keys ${keys}`);
    const seed = Number(/^# replay hanoi --seed (\d+)[ \n]/.exec(text)[1]);
    const run = replayShots('hanoi', `${text}shot end.png\n`, { seed });
    if (run.status !== 0 || !same(got, run.shots['end.png'])) problems.push(`the session replays to another picture:\n${text}`);
    const wanted = replayShots('hanoi', `${before}key 1 2\nkey 1 2\nshot end.png\n`).shots['end.png'];
    if (!same(got, wanted)) problems.push('the keys typed in the pause did not make their move');

    // The next start runs at the normal speed.
    await page.reload();
    await started(page);
    const frames0 = await page.evaluate(() => KitPage.frames);
    await sleep(300);
    if ((await barState(page)) !== '|false') problems.push(`the next start shows ${await barState(page)}`);
    if ((await page.evaluate(() => KitPage.frames)) === frames0) problems.push('the next start does not run');
    problems.push(...page.kitErrors);
    await page.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('penplot\'s run, drawn with no delay, goes one line a step from the bar\'s "Шаг"', async ({ context, base }) => {
    const problems = [];
    const page = await openProgram(context, base, 'penplot');
    const typed = 'key r Right r Right u Right\n';
    const shot = (script) => replayShots('penplot', `${script}shot s.png\n`).shots['s.png'];
    const one = shot('key r Right Enter\n'), two = shot('key r Right r Right Enter\n');
    const all = shot(`${typed}key Enter\n`);
    for (const key of ['r', 'ArrowRight', 'r', 'ArrowRight', 'u', 'ArrowRight']) await page.keyboard.press(key);
    await settle(page);
    await page.click('#time-pause');
    await page.keyboard.press('Enter');
    const seen = [];
    for (let step = 0; step < 12 && !(seen.length && same(seen[seen.length - 1], all)); ++step) {
      await page.click('#time-step');
      await sleep(300);
      seen.push(await canvasIndices(page));
    }
    // The field band alone: the program's cells differ between the three programs.
    const field = (a, b) => a.slice(0, 340 * 640).every((v, i) => v === b[i]);
    const at = (want) => seen.findIndex((f) => field(f, want));
    if (!same(seen[seen.length - 1], all)) problems.push(`the run did not end in ${seen.length} steps`);
    if (!(at(one) > 0 && at(two) === at(one) + 1 && at(all) === at(two) + 1)) {
      problems.push(`steps: one line at ${at(one)}, two at ${at(two)}, all three at ${at(all)} of ${seen.length}`);
    }
    problems.push(...page.kitErrors);
    await page.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
