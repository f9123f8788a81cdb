// Every way a program ends, wherever a page runs it: returning from its entry (penplot's Esc) and
// Halt (hanoi's Esc in the game, and "Н" after a solved tower), on the program's page, in a
// session opened on it, as a card of class.html and in its player. Each says "Программа закончила
// работу." alike, with no page error, and nothing of the ended work is offered again.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { openProgram, palette, playScript, readPngIndices, replayTool, settle, started } from './harness.mjs';

const solved = ['1 3', '1 2', '3 2', '1 3', '2 1', '2 3', '1 3'].map((m) => `key ${m}\n`).join('');
export const ends = [
  ['penplot', 'returns', 'key Esc\n'],
  ['hanoi', 'halts on Esc', 'key 3\nkey Esc\n'],
  ['hanoi', 'halts on Н after a solved tower', `key 3\n${solved}wait 100\nkey н\n`],
];

// The page's end notice, once the program has ended; problems in words.
async function endedNotice(page, label, problems) {
  try {
    await page.waitForSelector('#ended:not([hidden])', { timeout: 10000 });
  } catch (e) {
    problems.push(`${label}: the page never says the program ended (${await page.evaluate(() => document.getElementById('loading').hidden ? 'loaded' : document.getElementById('loading').textContent)})`);
    return;
  }
  const said = (await page.textContent('#ended p')).trim();
  if (said !== 'Программа закончила работу.') problems.push(`${label}: the page says "${said}"`);
  if ((await page.getAttribute('body', 'data-ended')) !== '0') problems.push(`${label}: exit code ${await page.getAttribute('body', 'data-ended')}`);
  if (!(await page.isHidden('#loading'))) problems.push(`${label}: "${await page.textContent('#loading')}" stays`);
  const kept = await page.evaluate((k) => localStorage.getItem(k), `executors-session-${page.kitProgram}`);
  if (kept !== null) problems.push(`${label}: the ended session is kept to be offered again`);
}

// A session's file, the name a teacher sees.
function sessionFiles(dir) {
  return ends.map(([program, how, script], i) => {
    const file = path.join(dir, `${i + 1}-${program}.replay`);
    fs.writeFileSync(file, `# replay ${program} --seed 1\n${script}`);
    return { file, program, how, script };
  });
}

export function register(check) {
  check('every end of a program on its page, by return or by Halt, says so alike', async ({ context, base }) => {
    const problems = [];
    for (const [program, how, script] of ends) {
      const label = `${program} ${how}`;
      const page = await openProgram(context, base, program);
      page.kitProgram = program;
      // A physical key gives н: Y in the Russian layout is typed as y here.
      problems.push(...await playScript(page, script.replace('key н', 'key y'), {}, label));
      await endedNotice(page, label, problems);
      problems.push(...page.kitErrors.map((e) => `${label}: page error: ${e}`));
      await page.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a session opened on the page whose program ends in it says so, and is not offered again', async ({ browser, base }) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-ends-'));
    const problems = [];
    for (const { file, program, how } of sessionFiles(dir)) {
      const label = `opened, ${program} ${how}`;
      const context = await browser.newContext();
      const page = await openProgram(context, base, program);
      page.kitProgram = program;
      await settle(page);
      await Promise.all([page.waitForEvent('load', { timeout: 10000 }), page.setInputFiles('input[type=file]', file)]);
      await endedNotice(page, label, problems);
      // A new tab starts afresh: nothing is left to offer.
      const again = await context.newPage();
      await again.goto(`${base}${program}.html?seed=1`);
      await started(again, null);
      if (await again.$('#offer')) problems.push(`${label}: a new tab offers the ended session again`);
      problems.push(...page.kitErrors.map((e) => `${label}: page error: ${e}`));
      await context.close();
    }
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('class.html: sessions whose programs end become cards with the replay tool\'s last picture, and play to their end', async ({ context, base }) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-ends-gallery-'));
    const files = sessionFiles(dir);
    const problems = [];
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`page error: ${e}`));
    await page.goto(`${base}class.html`);
    await page.setInputFiles('#files', files.map((f) => f.file));
    try {
      await page.waitForFunction((n) => document.querySelectorAll('#cards figure.card').length === n &&
        document.getElementById('progress').hidden, files.length, { timeout: 20000 });
    } catch (e) {
      problems.push(`the cards stop at ${await page.evaluate(() => document.querySelectorAll('#cards figure.card').length)}, ` +
        `"${await page.textContent('#progress')}"`);
    }
    for (const { file, program, how, script } of files) {
      const name = path.basename(file);
      const label = `${program} ${how}`;
      const card = await page.$(`figure[data-session="${name}"] img.final`);
      if (!card) {
        problems.push(`${label}: no card with a picture`);
        continue;
      }
      // The replay tool's last picture: the program's own end leaves no later line for a shot.
      const r = spawnSync(replayTool, [program, file, '--seed', '1', '--out', `${file}.png`], { encoding: 'utf8' });
      if (r.status !== 0) throw new Error(`${label}: replay: ${r.stderr}`);
      const want = readPngIndices(`${file}.png`).pixels;
      const got = await page.evaluate(async ({ n, pal }) => {
        const img = document.querySelector(`figure[data-session="${n}"] img.final`);
        await img.decode();
        const c = document.createElement('canvas');
        c.width = 640;
        c.height = 480;
        c.getContext('2d').drawImage(img, 0, 0);
        const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;
        const out = [];
        for (let i = 0; i < d.length; i += 4) out.push(pal.indexOf((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]));
        return out;
      }, { n: name, pal: palette });
      const diff = got.filter((index, i) => index !== want[i]).length;
      if (diff) problems.push(`${label}: ${diff} pixels of the card differ from the replay tool's last picture`);
      // The player plays it to its end.
      await page.click(`figure[data-session="${name}"]`);
      await page.evaluate(() => KitPlayer.settled());
      await page.click('[data-control="play"]');
      try {
        await page.waitForFunction(() => KitPlayer.state().ended, null, { timeout: 20000 });
      } catch (e) {
        problems.push(`${label}: the player never comes to the end`);
      }
      await page.keyboard.press('Escape');
    }
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
