// Tasks of the painter and the plotter on their pages: the target beside or under the picture on
// phones, a tablet and a laptop, never over it; each run checked with the window's notice and the
// task in the session's first line; an unknown task and a damaged task link refused; and a
// teacher's session made a task link with «Сделать задание», whose picture is the target, kept in
// the pupil's session for the replay tool and for going on with it.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { devices } from './devices.mjs';
import { openProgram, outDir, replayTool, settle, sleep, started } from './harness.mjs';

const laptop = { name: 'laptop', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 };

// Where the picture, the target and the controls are, and how many of the target's pixels are of
// the colour (r, g, b).
function placed(rgb) {
  const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const target = document.querySelector('[data-task]');
  const c = target.querySelector('canvas');
  let coloured = 0;
  if (c.width > 0) {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    for (let i = 0; i < d.length; i += 4) if (d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2]) ++coloured;
  }
  const screen = document.getElementById('screen');
  return {
    canvas: box(screen), pixels: [screen.width, screen.height], target: shown(target) ? box(target) : null,
    controls: Array.from(document.querySelectorAll('#bar > *, #keys button')).filter(shown).map((e) => ({ name: e.id || e.textContent.trim(), box: box(e) })),
    coloured: coloured, firstShown: KitFirst.shownAt !== null,
    view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
  };
}

const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
const inside = (b, v) => b.left >= -0.5 && b.top >= -0.5 && b.right <= v.width + 0.5 && b.bottom <= v.height + 0.5;

async function notice(page) {
  await page.waitForFunction(() => /Совпало|Пока не так/.test(document.getElementById('task-notice').textContent), null, { timeout: 10000 });
  return page.textContent('#task-notice');
}

// What the replay tool says a saved session's last run came to, by the task the session keeps.
function judge(program, session) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-e2e-task-'));
  try {
    fs.writeFileSync(path.join(dir, 'pupil.replay'), session);
    const r = spawnSync(replayTool, [program, 'pupil.replay'], { cwd: dir, encoding: 'utf8' });
    return r.error ? String(r.error) : (r.stdout.trim() || r.stderr.trim());
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export function register(check) {
  check('a task\'s target stands beside or under the picture on phones, a tablet and a laptop, never over it, the picture at least 640x480 device pixels', async ({ browser, base }) => {
    const problems = [];
    for (const device of [...devices, laptop]) {
      const touch = device !== laptop;
      const context = await browser.newContext({ ...device, hasTouch: touch, isMobile: touch });
      // Stairs: blue squares, and the plotter's red lines.
      for (const [program, task, rgb] of [['gridpaint', 'stairs', [0, 0, 0xAA]], ['penplot', '5', [0xAA, 0, 0]]]) {
        const name = `${program} ?task=${task}, ${device.name}`;
        const page = await openProgram(context, base, program, { query: `&task=${task}` });
        await settle(page);
        await page.waitForFunction(() => document.querySelector('[data-task]').dataset.painted !== undefined, null, { timeout: 10000 })
          .catch(() => problems.push(`${name}: the target is never drawn`));
        const g = await page.evaluate(placed, rgb);
        await page.screenshot({ path: path.join(outDir, `task-${program}-${g.view.width}x${g.view.height}.png`) });
        if (g.firstShown) problems.push(`${name}: the build's first picture was shown for a page that opens a task`);
        if (g.pixels[0] < 640 || g.pixels[1] < 480) problems.push(`${name}: the picture has ${g.pixels.join('x')} device pixels`);
        if (g.target === null) {
          problems.push(`${name}: no target shown`);
        } else {
          if (overlap(g.target, g.canvas)) problems.push(`${name}: the target lies over the picture`);
          if (!inside(g.target, g.view)) problems.push(`${name}: the target reaches off the screen`);
          for (const c of g.controls) if (overlap(c.box, g.target)) problems.push(`${name}: "${c.name}" lies over the target`);
          if (g.coloured === 0) problems.push(`${name}: the target shows none of the task's colour`);
        }
        problems.push(...page.kitErrors.map((e) => `${name}: page error: ${e}`));
        await page.close();
      }
      await context.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a run on a task\'s page is checked with the window\'s notice and the session names the task; an unknown task is refused', async ({ context, base }) => {
    const problems = [];
    const page = await openProgram(context, base, 'gridpaint', { query: '&task=dot' });
    await settle(page);
    for (const k of ['h', '8', 'F8', 'ArrowRight', 'Enter']) await page.keyboard.press(k);
    const wrong = await notice(page);
    if (wrong !== 'Пока не так: 1 другого цвета') problems.push(`a blue h8 for a red one: "${wrong}"`);
    for (const k of ['ArrowLeft', 'h', '8', 'F7', 'ArrowRight', 'Enter']) await page.keyboard.press(k);
    await page.waitForFunction(() => document.getElementById('task-notice').textContent.startsWith('Совпало'), null, { timeout: 10000 }).catch(() => {});
    const right = await page.textContent('#task-notice');
    if (right !== 'Совпало! Задание 1 выполнено за 1 команду, меньше нельзя') problems.push(`the dot drawn: "${right}"`);
    // Laid out again at the same size, the target is not scaled again.
    const before = await page.evaluate(() => document.querySelector('[data-task]').dataset.painted);
    await page.evaluate(() => { KitLayout.layout(); KitLayout.layout(); });
    await sleep(300);
    const after = await page.evaluate(() => document.querySelector('[data-task]').dataset.painted);
    if (after !== before) problems.push(`laid out again at the same size, the target was painted again (${before} -> ${after})`);
    const first = await page.evaluate(() => KitRecord.text().split('\n')[0]);
    if (!/ --task 1$/.test(first)) problems.push(`the session's first line is "${first}"`);
    problems.push(...page.kitErrors);
    await page.close();

    for (const [query, hash, want] of [['&task=99', '', 'Задания «99» нет: есть задания от 1 до 24. Программа открыта без задания.'],
      ['', '#task=AAAA', 'Ссылка на задание испорчена или обрезана. Программа открыта без задания.']]) {
      const bad = await openProgram(context, base, 'penplot', { query, hash });
      await settle(bad);
      const label = (query || hash).slice(0, 20);
      await bad.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: 10000 }).catch(() => {});
      const said = await bad.textContent('#message');
      if (said !== want) problems.push(`${label}: the page says "${said}"`);
      if (await bad.isVisible('[data-task]')) problems.push(`${label}: a target is shown`);
      if (!(await bad.evaluate(() => KitPage.frames > 0 && KitPage.exitCode === null))) problems.push(`${label}: the program does not run`);
      const line = await bad.evaluate(() => KitRecord.text().split('\n')[0]);
      if (/--task /.test(line)) problems.push(`${label}: the session names a task: "${line}"`);
      await bad.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('«Сделать задание» hands out a drawn session as a task link, whose picture is the target of whoever opens it', async ({ browser, base }) => {
    const problems = [];
    const teacherContext = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    await teacherContext.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    const teacher = await openProgram(teacherContext, base, 'penplot');
    await settle(teacher);
    await teacher.click('#task-make');
    await teacher.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: 10000 });
    const empty = await teacher.textContent('#message');
    if (!empty.startsWith('Задание не сделать')) problems.push(`an empty field made into a task: "${empty}"`);
    // A session that cannot be read is refused for what it is, not for an empty field.
    await teacher.evaluate(() => { window.ownText = KitRecord.text; KitRecord.text = () => '# replay penplot --seed 1\nkey Banana\n'; });
    await teacher.click('#task-make');
    await teacher.waitForFunction((before) => document.getElementById('message').textContent !== before, empty, { timeout: 10000 }).catch(() => {});
    const damaged = await teacher.textContent('#message');
    if (damaged !== 'Задание не сделать. Работа испорчена, её нельзя открыть.') problems.push(`a damaged session made into a task: "${damaged}"`);
    await teacher.evaluate(() => { KitRecord.text = window.ownText; });
    for (const k of ['u', 'ArrowRight', 'r', 'ArrowRight', 'Enter']) await teacher.keyboard.press(k);
    await settle(teacher);
    await teacher.click('#task-make');
    await teacher.waitForFunction(() => document.getElementById('message').textContent.startsWith('Ссылка на задание'), null, { timeout: 10000 })
      .catch(() => problems.push('no link made'));
    const url = await teacher.evaluate(() => navigator.clipboard.readText());
    if (!/\/penplot\.html#task=[A-Za-z0-9_-]+$/.test(url)) problems.push(`the link is ${url.slice(0, 80)}`);
    await teacherContext.close();

    const pupilContext = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const pupil = await pupilContext.newPage();
    await pupil.goto(url);
    await started(pupil);
    await settle(pupil);
    await pupil.waitForFunction(() => document.querySelector('[data-task]').dataset.painted !== undefined, null, { timeout: 10000 })
      .catch(() => problems.push('the teacher\'s target is never drawn'));
    const title = await pupil.textContent('[data-task] b');
    if (title !== 'Задание учителя') problems.push(`the target is titled "${title}"`);
    if ((await pupil.evaluate(placed, [0xAA, 0, 0])).coloured === 0) problems.push('the target shows no red line');
    // The same drawing the other way round matches it.
    for (const k of ['a', 'ArrowRight', 'u', 'ArrowRight', 'r', 'ArrowRight', 'b', 'ArrowRight', 'l', 'ArrowRight', 'd', 'Enter']) await pupil.keyboard.press(k);
    const said = await notice(pupil);
    if (said !== 'Совпало! Задание учителя выполнено за 6 команд') problems.push(`the teacher's drawing drawn back: "${said}"`);
    await pupil.screenshot({ path: path.join(outDir, 'task-teacher.png') });
    // The pupil's session keeps the teacher's picture: the replay tool judges it without the link.
    const session = await pupil.evaluate(() => KitRecord.text());
    const lines = session.split('\n');
    if (!/^# target drawing [0-9 ]+$/.test(lines[1])) problems.push(`the pupil's session begins "${lines.slice(0, 2).join(' / ')}"`);
    const judged = judge('penplot', session);
    if (judged !== 'задание учителя: совпало, 6 команд') problems.push(`the replay tool judges the pupil's session: "${judged}"`);
    await sleep(1500);  // the page keeps it a second after the input
    await pupil.close();
    // Gone on with at the page's own address, the session keeps its task.
    const back = await openProgram(pupilContext, base, 'penplot', { offer: 'Продолжить' });
    await settle(back);
    await back.waitForFunction(() => document.querySelector('[data-task]').dataset.painted !== undefined, null, { timeout: 10000 })
      .catch(() => problems.push('gone on with, the teacher\'s target is never drawn'));
    const backTitle = await back.textContent('[data-task] b');
    if (backTitle !== 'Задание учителя') problems.push(`gone on with, the target is titled "${backTitle}"`);
    await back.keyboard.press('Enter');
    const again = await notice(back).catch(() => 'no notice');
    if (again !== 'Совпало! Задание учителя выполнено за 6 команд') problems.push(`gone on with, the run again: "${again}"`);
    const backLine = await back.evaluate(() => KitRecord.text().split('\n')[1]);
    if (backLine !== lines[1]) problems.push(`gone on with, the session's target line is "${backLine}"`);
    problems.push(...back.kitErrors);
    await pupilContext.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
