// The teacher's desk: class.html makes a card of every saved session given to it, each with the
// replay tool's last picture, and a card with its reason for every file that is none; `replay
// gallery` writes the same cards; the player steps through a session exactly as the replay tool
// plays its first lines; the gallery works offline and prints six cards to a page, ink on white
// if asked; and a variant (?variant=N, the index's field) gives the replay tool's pictures of
// --seed N.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  canvasIndices, keepPictures, openProgram, palette, replayShots, replayTool, root, serve, settle, site, started,
} from './harness.mjs';

const programs = ['flowtrace', 'hanoi', 'plusminus', 'gridpaint', 'penplot'];
const seed = 8;

// A class's files: one session of each program (the README's picture scripts behind a session's
// first line), a damaged one and a letter.
function classFiles() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-gallery-'));
  const sessions = {};
  for (const program of programs) {
    const script = fs.readFileSync(path.join(root, 'docs', 'screens', `${program}.replay`), 'utf8');
    sessions[program] = `# replay ${program} --seed ${seed}\n${script}`;
    fs.writeFileSync(path.join(dir, `${program}.replay`), sessions[program]);
  }
  fs.writeFileSync(path.join(dir, 'broken.replay'), `# replay hanoi --seed ${seed}\nkey 3\nkey Banana\n`);
  fs.writeFileSync(path.join(dir, 'notes.txt'), 'Dear teacher,\n');
  const files = fs.readdirSync(dir).map((f) => path.join(dir, f));
  return { dir, files, sessions };
}

// The picture of an <img> or a <canvas> of the page as palette indices (255 outside the palette).
async function pictureOf(page, selector) {
  const text = await page.evaluate(async ({ selector, pal }) => {
    const element = document.querySelector(selector);
    if (element.decode) await element.decode();
    const c = document.createElement('canvas');
    c.width = element.naturalWidth || element.width;
    c.height = element.naturalHeight || element.height;
    if (c.width !== 640 || c.height !== 480) return `size ${c.width}x${c.height}`;
    const ctx = c.getContext('2d');
    ctx.drawImage(element, 0, 0);
    const d = ctx.getImageData(0, 0, 640, 480).data;
    const lookup = new Map(pal.map((rgb, i) => [rgb, i]));
    let s = '';
    for (let i = 0; i < d.length; i += 4) {
      const index = lookup.get((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      s += String.fromCharCode(index === undefined ? 255 : index);
    }
    return s;
  }, { selector, pal: palette });
  if (text.startsWith('size')) throw new Error(`${selector}: ${text}`);
  return Uint8Array.from(Buffer.from(text, 'latin1'));
}

function differences(got, want, label, problems) {
  let diff = 0, first = null;
  for (let i = 0; i < want.length; ++i) {
    if (got[i] !== want[i]) {
      if (first === null) first = `${i % 640},${Math.floor(i / 640)} is ${got[i]}, not ${want[i]}`;
      ++diff;
    }
  }
  if (diff) {
    problems.push(`${label}: ${diff} pixels differ from the replay tool's picture (first: ${first}); ` +
      keepPictures(`gallery-${label.replace(/[^\w-]+/g, '_')}`, got, want));
  }
}

// The replay tool's picture at the end of script.
function replayed(program, script) {
  const run = replayShots(program, `${script}shot end.png\n`, { seed });
  if (!run.shots['end.png']) throw new Error(`the replay tool made no picture of ${program}: ${run.stderr}`);
  return run.shots['end.png'];
}

// The cards as the page has them: name, program or reason, facts, and what the program decided.
const cardsOf = (page) => page.evaluate(() => Array.from(document.querySelectorAll('#cards figure.card'), (c) => ({
  session: c.dataset.session, program: c.dataset.program || null, refused: c.dataset.refused || null,
  facts: (c.querySelector('.facts') || {}).textContent || null, final: c.querySelectorAll('img.final').length,
  result: c.dataset.result || null, variant: c.dataset.variant || null, time: c.dataset.time || null,
  verdict: (c.querySelector('.verdict') || {}).innerHTML || null,
})));

// The print's heading, as printed.
async function printHead(page) {
  await page.emulateMedia({ media: 'print' });
  const text = await page.evaluate(() => { const h = document.getElementById('print-head'); return h.checkVisibility() ? Array.from(h.children, (e) => e.textContent).join('\n') : ''; });
  await page.emulateMedia({ media: 'screen' });
  return text;
}

async function openGallery(context, base, files) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.kitErrors = errors;
  await page.goto(`${base}class.html`);
  if (files) {
    await page.setInputFiles('#files', files);
    await page.waitForFunction((n) => document.querySelectorAll('#cards figure.card').length === n &&
      document.getElementById('progress').hidden, files.length, { timeout: 30000 });
  }
  return page;
}

// The script's lines up to its count-th input line, as a teacher would cut the file.
function firstInputLines(script, count) {
  const out = [];
  for (const line of script.split('\n')) {
    if (count === 0) break;
    if (/^(key|type|mouse|down|up)\b/.test(line)) --count;
    out.push(line);
  }
  return out.join('\n') + '\n';
}

export function register(check) {
  check('class.html: five sessions and two bad files become cards, each picture the replay tool\'s last, as `replay gallery` writes them', async ({ browser, context, base }) => {
    const { dir, files, sessions } = classFiles();
    const problems = [];
    const page = await openGallery(context, base, files);
    const cards = await cardsOf(page);
    const names = cards.map((c) => c.session).join(' ');
    if (names !== 'broken.replay flowtrace.replay gridpaint.replay hanoi.replay notes.txt penplot.replay plusminus.replay') {
      problems.push(`the cards are ${names}`);
    }
    const refused = Object.fromEntries(cards.filter((c) => c.refused).map((c) => [c.session, c.refused]));
    if (refused['broken.replay'] !== 'Работа испорчена, её нельзя открыть.' || refused['notes.txt'] !== 'Это не сохранённая работа.' ||
        Object.keys(refused).length !== 2) problems.push(`the refused cards: ${JSON.stringify(refused)}`);
    const count = await page.textContent('#count');
    if (count !== '7 работ, 2 не открылись') problems.push(`the count says "${count}"`);
    for (const program of programs) {
      const card = cards.find((c) => c.session === `${program}.replay`);
      if (!card || card.program !== program || card.final !== 1 ||
          card.facts.includes(`вариант ${seed}`) !== (program === 'flowtrace')) {
        problems.push(`${program}: ${JSON.stringify(card)}`);
        continue;
      }
      differences(await pictureOf(page, `figure[data-session="${program}.replay"] img.final`),
        replayed(program, sessions[program]), `${program} card`, problems);
    }

    // The filter shows one program's cards.
    await page.selectOption('#filter', 'hanoi');
    const visible = await page.evaluate(() => Array.from(document.querySelectorAll('#cards figure.card'))
      .filter((c) => !c.hidden).map((c) => c.dataset.session).join(' '));
    if (visible !== 'hanoi.replay') problems.push(`the filter for hanoi shows ${visible}`);

    // The same cards from the command line, in one file that needs nothing else.
    const r = spawnSync(replayTool, ['gallery', ...fs.readdirSync(dir), '--out', 'class.html'], { cwd: dir, encoding: 'utf8' });
    if (r.status !== 0 || r.stderr.trim().split('\n').length !== 2) problems.push(`replay gallery: ${r.status} ${r.stderr}`);
    const file = await context.newPage();
    await file.goto(`file://${path.join(dir, 'class.html')}`);
    const written = await cardsOf(file);
    if (JSON.stringify(written) !== JSON.stringify(cards)) {
      problems.push(`replay gallery's cards differ:\n${JSON.stringify(written)}\nfrom the page's\n${JSON.stringify(cards)}`);
    }
    for (const program of programs) {
      differences(await pictureOf(file, `figure[data-session="${program}.replay"] img.final`),
        replayed(program, sessions[program]), `${program} in replay gallery`, problems);
    }
    if ((await file.textContent('#count')) !== count) problems.push('replay gallery counts otherwise');
    const summary = await page.textContent('#summary');
    if (summary !== 'решили 1 из 7; не открылись 2' || (await file.textContent('#summary')) !== summary) {
      problems.push(`the summaries: "${summary}", "${await file.textContent('#summary')}"`);
    }
    // Both print a heading with the class, the day, the count and the files that did not open.
    const day = new Date().toLocaleDateString('ru-RU', { day: 'numeric', month: 'long', year: 'numeric' });
    for (const shown of [page, file]) {
      await shown.fill('#class-name', '7Б');
      const head = await printHead(shown);
      if (head !== `Работы класса 7Б\n${day} · ${summary}\nНе открылись: broken.replay, notes.txt`) problems.push(`the print's heading: ${JSON.stringify(head)}`);
    }
    problems.push(...page.kitErrors);
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('class.html: «Таблица» gives `replay results`\' table of the same files byte for byte, and the order by result is kept while cards come', async ({ context, base }) => {
    const { dir } = classFiles();
    // A pupil named in the file, with what the table must quote, and a save that keeps its name.
    fs.writeFileSync(path.join(dir, 'ivanov.replay'), '# replay hanoi --seed 12\n# pupil Иванов Петя; "7Б"\nkey 3\n' +
      'key 1 3\nkey 1 2\nkey 3 2\nkey 1 3\nkey 2 1\nkey 2 3\nkey 1 3\nwait 65000\n');
    fs.writeFileSync(path.join(dir, 'hanoi-20250131-142530.replay'), '# replay hanoi --seed 3\nkey 3\nkey 1 2\n');
    const names = fs.readdirSync(dir);
    const problems = [];
    const page = await openGallery(context, base);
    await page.selectOption('#order', 'result');
    await page.setInputFiles('#files', names.map((f) => path.join(dir, f)));
    await page.waitForFunction((n) => document.querySelectorAll('#cards figure.card').length === n &&
      document.getElementById('progress').hidden, names.length, { timeout: 30000 });
    const byResult = (await cardsOf(page)).map((c) => [c.session, c.result]);
    await page.selectOption('#order', 'name');
    const byName = (await cardsOf(page)).map((c) => [c.session, c.result]);
    const rank = (r) => ['solved', 'unsolved', 'ran', 'unfinished'].indexOf(r) >>> 0;
    const want = byName.map((c, i) => [c, i]).sort((a, b) => (rank(a[0][1]) - rank(b[0][1])) || (a[1] - b[1])).map((c) => c[0]);
    if (JSON.stringify(byResult) !== JSON.stringify(want)) problems.push(`by result the cards came as ${JSON.stringify(byResult)}`);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#table')]);
    if (download.suggestedFilename() !== 'results.csv') problems.push(`the table is named ${download.suggestedFilename()}`);
    const got = fs.readFileSync(await download.path());
    const r = spawnSync(replayTool, ['results', ...names, '--out', 'results.csv'], { cwd: dir, encoding: 'utf8' });
    if (r.status !== 0) problems.push(`replay results: ${r.status} ${r.stderr}`);
    const written = fs.readFileSync(path.join(dir, 'results.csv'));
    if (!got.equals(written)) problems.push(`the page's table\n${got}\nis not replay results'\n${written}`);
    if (!written.toString('utf8').includes('\r\n"Иванов Петя; ""7Б""";Ханойская башня;;решено;')) problems.push(`the table: ${written}`);
    problems.push(...page.kitErrors);
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('class.html: a card stopped at the bound of its play says where, as `replay gallery` and `replay results` do; twelve hours in a menu play whole', async ({ context, base }) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-gallery-bound-'));
    fs.writeFileSync(path.join(dir, 'backspaces.replay'), '# replay gridpaint --seed 1\n' + 'key Backspace\n'.repeat(20000));
    fs.writeFileSync(path.join(dir, 'menu.replay'), '# replay flowtrace --seed 1\nkey Down Down Enter\nwait 43199000\n');
    const names = fs.readdirSync(dir);
    const problems = [];
    const page = await openGallery(context, base);
    await page.setInputFiles('#files', names.map((f) => path.join(dir, f)));
    await page.waitForFunction((n) => document.querySelectorAll('#cards figure.card img.final').length === n &&
      document.getElementById('progress').hidden, names.length, { timeout: 60000 });
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#table')]);
    const got = fs.readFileSync(await download.path()).toString('utf8');
    const r = spawnSync(replayTool, ['results', ...names, '--out', 'results.csv'], { cwd: dir, encoding: 'utf8' });
    const written = fs.readFileSync(path.join(dir, 'results.csv'), 'utf8');
    if (r.status !== 0 || got !== written) problems.push(`the page's table\n${got}\nis not replay results'\n${written}`);
    if (!written.includes('показано до строки 2770: дальше проигрывать слишком долго') ||
        !/\r\nmenu;Блок-схемы;1;не закончено;;11:59:59;/.test(written)) problems.push(`the table: ${written}`);
    const g = spawnSync(replayTool, ['gallery', ...names, '--out', 'class.html'], { cwd: dir, encoding: 'utf8' });
    if (g.status !== 0) problems.push(`replay gallery: ${g.status} ${g.stderr}`);
    const file = await context.newPage();
    await file.goto(`file://${path.join(dir, 'class.html')}`);
    const cards = await cardsOf(page);
    if (JSON.stringify(await cardsOf(file)) !== JSON.stringify(cards)) problems.push(`the cards differ: ${JSON.stringify(cards)}`);
    for (const name of names) {
      const selector = `figure[data-session="${name}"] img.final`;
      differences(await pictureOf(page, selector), await pictureOf(file, selector), `${name} against replay gallery`, problems);
    }
    problems.push(...page.kitErrors);
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('class.html orders the cards as `replay gallery` does: numbers by value, saves of one second by their number', async ({ context, base }) => {
    const ordered = ['Anna.replay', 'hanoi-20250131-142530.replay', 'hanoi-20250131-142530-2.replay',
      'hanoi-20250131-142530-10.replay', 'hanoi-20250131-142531.replay', 'pupil2.replay', 'pupil10.replay',
      'pupil11.replay', 'Яна.replay'];
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-gallery-order-'));
    // Given in another order, one of them unreadable as a session.
    const given = [...ordered].reverse();
    for (const name of given) fs.writeFileSync(path.join(dir, name), name === 'pupil10.replay' ? 'no session\n' : `# replay hanoi --seed ${seed}\nkey 3\n`);
    const problems = [];
    const page = await openGallery(context, base, given.map((f) => path.join(dir, f)));
    const shown = (await cardsOf(page)).map((c) => c.session).join(' ');
    if (shown !== ordered.join(' ')) problems.push(`the page's order: ${shown}`);
    const r = spawnSync(replayTool, ['gallery', ...given, '--out', 'class.html'], { cwd: dir, encoding: 'utf8' });
    if (r.status !== 0) problems.push(`replay gallery: ${r.status} ${r.stderr}`);
    const file = await context.newPage();
    await file.goto(`file://${path.join(dir, 'class.html')}`);
    const written = (await cardsOf(file)).map((c) => c.session).join(' ');
    if (written !== ordered.join(' ')) problems.push(`replay gallery's order: ${written}`);
    problems.push(...page.kitErrors);
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('the player: paused at the first picture, after k steps the replay tool\'s picture of the first k input lines, back to k-1, played to the end', async ({ context, base }) => {
    const { dir, files, sessions } = classFiles();
    const problems = [];
    const page = await openGallery(context, base, files);
    for (const program of ['flowtrace', 'plusminus']) {
      await page.click(`figure[data-session="${program}.replay"]`);
      let at = await page.evaluate(() => KitPlayer.settled());
      const frame = await page.evaluate(() => { const c = document.querySelector('canvas[data-frame]'); return [c.width, c.height]; });
      if (frame.join('x') !== '640x480') problems.push(`the player's picture is ${frame.join('x')}`);
      differences(await pictureOf(page, 'canvas[data-frame]'), replayed(program, firstInputLines(sessions[program], 0)),
        `${program} opened`, problems);
      for (let k = 1; k <= 4; ++k) {
        await page.click('[data-control="step"]');
        at = await page.evaluate(() => KitPlayer.settled());
        if (at.given !== k) problems.push(`${program}: after ${k} steps the player stands at ${at.given}`);
        differences(await pictureOf(page, 'canvas[data-frame]'), replayed(program, firstInputLines(sessions[program], k)),
          `${program} after ${k} steps`, problems);
      }
      const line = await page.textContent('#player-input');
      if (line !== { flowtrace: 'key Right', plusminus: 'mouse 338 98 left' }[program]) {
        problems.push(`the fourth input of ${program} reads "${line}"`);
      }
      await page.click('[data-control="back"]');
      at = await page.evaluate(() => KitPlayer.settled());
      if (at.given !== 3) problems.push(`${program}: back from 4 stands at ${at.given}`);
      differences(await pictureOf(page, 'canvas[data-frame]'), replayed(program, firstInputLines(sessions[program], 3)),
        `${program} back to 3`, problems);

      // Played at 8x to its end: the last picture, the card's.
      for (let i = 0; i < 4 && (await page.textContent('[data-control="speed"]')) !== '8×'; ++i) {
        await page.click('[data-control="speed"]');
      }
      if ((await page.textContent('[data-control="speed"]')) !== '8×') problems.push('the speed does not come to 8x');
      await page.click('[data-control="play"]');
      await page.waitForFunction(() => KitPlayer.state().ended, null, { timeout: 30000 });
      differences(await pictureOf(page, 'canvas[data-frame]'), replayed(program, sessions[program]), `${program} played`, problems);
      await page.keyboard.press('Escape');
      if (!(await page.isHidden('#player'))) problems.push('Esc does not close the player');
    }
    problems.push(...page.kitErrors);
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('the player keeps the session\'s time: a step ends at its input, «Смотреть» goes on from the step, at the speed chosen, and again from the start after the end', async ({ context, base }) => {
    // By hand, with waits longer than anything the programs do after an input: hanoi's prompt changes
    // colour all through them, penplot waits for its next key.
    const sessions = {
      hanoi: `# replay hanoi --seed ${seed}\nkey 3\nwait 4000\nkey 1 3\nwait 4000\nkey 1 2\nwait 4000\nkey 3 2\nwait 3000\n`,
      penplot: `# replay penplot --seed ${seed}\nkey u\nwait 2000\nkey Right\nwait 2000\nkey r\nwait 2000\nkey Enter\nwait 4000\n`,
    };
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-player-'));
    const files = [];
    for (const [program, text] of Object.entries(sessions)) {
      files.push(path.join(dir, `${program}.replay`));
      fs.writeFileSync(files.at(-1), text);
      // Each session cut after its k-th input, as its own card: its time at the end is where step k stands.
      for (let k = 1; k <= 4; ++k) {
        files.push(path.join(dir, `${program}-${k}.replay`));
        fs.writeFileSync(files.at(-1), firstInputLines(text, k));
      }
    }
    const problems = [];
    const page = await openGallery(context, base, files);
    const settled = () => page.evaluate(() => KitPlayer.settled());
    const close = async () => {
      await page.click('[data-control="close"]');
      await settled();
    };
    // The card's time at its end, as the player reads it from the card.
    const endOf = async (name) => {
      await page.click(`figure[data-session="${name}"]`);
      await settled();
      const end = Number(await page.getAttribute('#player-position', 'max'));  // at least 1
      await close();
      return end;
    };
    // What the player reports, every 20 ms for ms milliseconds: real time, its time and step.
    const watch = (ms) => page.evaluate(async (ms) => {
      const out = [];
      const start = performance.now();
      while (performance.now() - start < ms) {
        out.push(Object.assign({ t: performance.now() - start }, KitPlayer.state()));
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return out;
    }, ms);
    const pause = async () => {
      if (await page.isVisible('[data-control="pause"]')) await page.click('[data-control="pause"]');
    };
    const speed = async (text) => {
      for (let i = 0; i < 4 && (await page.textContent('[data-control="speed"]')) !== text; ++i) await page.click('[data-control="speed"]');
    };
    // The player's time for the real time between the first sample that moved on and the last.
    const pace = (samples) => {
      const moving = samples.filter((s) => s.playing && !s.ended);
      const first = moving.findIndex((s) => s.now > moving[0].now);
      if (first < 0 || moving.length - first < 10) return NaN;
      return (moving.at(-1).now - moving[first].now) / (moving.at(-1).t - moving[first].t);
    };

    for (const program of Object.keys(sessions)) {
      const ends = [];
      for (let k = 1; k <= 4; ++k) ends.push(await endOf(`${program}-${k}.replay`));
      await page.click(`figure[data-session="${program}.replay"]`);
      await settled();
      for (let k = 1; k <= 4; ++k) {
        await page.click('[data-control="step"]');
        const at = await settled();
        // The two plays may see the program's clock a tick apart; a wait after the input is seconds.
        if (at.given !== k || Math.abs(at.now - ends[k - 1]) > 5) {
          problems.push(`${program}: step ${k} stands at ${at.now} ms with ${at.given} inputs, not at its input's ${ends[k - 1]} ms`);
        }
        differences(await pictureOf(page, 'canvas[data-frame]'), replayed(program, firstInputLines(sessions[program], k)),
          `${program} paced step ${k}`, problems);
      }
      // Back to step 2, then «Смотреть»: on from there, never from the start.
      await page.click('[data-control="back"]');
      await page.click('[data-control="back"]');
      const from = await settled();
      await speed('4×');  // penplot, waiting for a key, is seen again when the key comes
      await page.click('[data-control="play"]');
      const onFrom = await watch(900);
      const behind = onFrom.find((s) => s.now < from.now || s.given < 2);
      if (behind) problems.push(`${program}: «Смотреть» at step 2 (${from.now} ms) goes back to ${behind.now} ms, step ${behind.given}`);
      if (!onFrom.some((s) => s.now > from.now)) problems.push(`${program}: «Смотреть» at step 2 does not go on`);
      await pause();
      await speed('1×');
      await close();
    }

    // The speeds: 4x takes a quarter of the session's time, 1x all of it.
    await page.click('figure[data-session="hanoi.replay"]');
    await settled();
    for (const [text, low, high] of [['4×', 2.8, 5.5], ['1×', 0.7, 1.4]]) {
      await speed(text);
      await page.click('[data-control="play"]');
      const rate = pace(await watch(1000));
      await pause();
      if (!(rate >= low && rate <= high)) problems.push(`at ${text} the player's time runs ${rate.toFixed(2)} times real time`);
    }
    // Played to its end, «Смотреть» plays it again from the start (where the speeds are right).
    if (problems.length) {
      fs.rmSync(dir, { recursive: true, force: true });
      throw new Error(problems.join('\n'));
    }
    await speed('8×');
    await page.click('[data-control="play"]');
    await page.waitForFunction(() => KitPlayer.state().ended, null, { timeout: 30000 });
    const end = (await settled()).now;
    await page.click('[data-control="play"]');
    const again = await watch(400);
    if (!again.some((s) => s.now < end / 3 && s.playing)) {
      problems.push(`«Смотреть» after the end (${end} ms) plays from ${again.map((s) => s.now).join(' ')}`);
    }
    await page.waitForFunction(() => KitPlayer.state().ended, null, { timeout: 30000 });
    differences(await pictureOf(page, 'canvas[data-frame]'), replayed('hanoi', sessions.hanoi), 'hanoi played again', problems);
    problems.push(...page.kitErrors);
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('class.html works offline after one visit, and links pasted become cards', async ({ browser }) => {
    const { dir, files, sessions } = classFiles();
    const { base, close } = await serve(site);
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const first = await context.newPage();
    await first.goto(`${base}class.html`);
    await first.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await close();
    await context.setOffline(true);
    const problems = [];
    const page = await openGallery(context, base, files.filter((f) => f.endsWith('hanoi.replay')));
    differences(await pictureOf(page, 'img.final'), replayed('hanoi', sessions.hanoi), 'hanoi offline', problems);
    const link = `${base}penplot.html#session=${zlib.deflateRawSync(Buffer.from(sessions.penplot)).toString('base64url')}`;
    await page.fill('#links', `${link}\n${link.slice(0, -12)}\nhttps://example.org/\n`);
    await page.click('#add-links');
    await page.waitForFunction(() => document.querySelectorAll('#cards figure.card').length === 4 &&
      document.getElementById('progress').hidden, null, { timeout: 30000 });
    const cards = await cardsOf(page);
    const byName = Object.fromEntries(cards.map((c) => [c.session, c]));
    if (!byName['ссылка 1'] || byName['ссылка 1'].program !== 'penplot') problems.push(`the link's card: ${JSON.stringify(cards)}`);
    else differences(await pictureOf(page, 'figure[data-session="ссылка 1"] img.final'), replayed('penplot', sessions.penplot), 'penplot by link', problems);
    if (!byName['ссылка 2'] || !byName['ссылка 2'].refused) problems.push(`a cut link: ${JSON.stringify(byName['ссылка 2'])}`);
    if (!byName['ссылка 3'] || byName['ссылка 3'].refused !== 'Это не ссылка на работу.') problems.push(`no link: ${JSON.stringify(byName['ссылка 3'])}`);
    // The player runs offline too.
    await page.click('figure[data-session="hanoi.replay"]');
    await page.click('[data-control="step"]');
    differences(await pictureOf(page, 'canvas[data-frame]'), replayed('hanoi', firstInputLines(sessions.hanoi, 1)), 'hanoi step offline', problems);
    problems.push(...page.kitErrors);
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('the gallery prints six cards to an A4 page, and Ч/Б prints the pictures ink on white', async ({ context, base }) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-gallery-print-'));
    const files = [];
    for (let i = 1; i <= 7; ++i) {
      files.push(path.join(dir, `pupil${i}.replay`));
      fs.writeFileSync(files[i - 1], `# replay penplot --seed 1\nkey ${'UDLR'[i % 4]} Right R Right\nkey Enter\nwait 3000\n`);
    }
    const problems = [];
    const page = await openGallery(context, base, files);
    const pages = async (cards) => {
      await page.evaluate((n) => { document.querySelectorAll('#cards figure.card').forEach((c, i) => { c.hidden = i >= n; }); }, cards);
      const pdf = await page.pdf({ format: 'A4' });
      return (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
    };
    for (const [cards, sheets] of [[6, 1], [7, 2]]) {
      const got = await pages(cards);
      if (got !== sheets) problems.push(`${cards} cards print on ${got} pages, not ${sheets}`);
    }
    await page.check('#ink');
    await page.waitForFunction(() => Array.from(document.querySelectorAll('img.ink')).every((i) => i.complete && i.naturalWidth === 640));
    const ink = await page.evaluate(async () => {
      const read = (img) => {
        const c = document.createElement('canvas');
        c.width = 640;
        c.height = 480;
        c.getContext('2d').drawImage(img, 0, 0);
        return c.getContext('2d').getImageData(0, 0, 640, 480).data;
      };
      const colour = read(document.querySelector('img.final')), grey = read(document.querySelector('img.ink'));
      const seen = {};
      for (let i = 0; i < colour.length; i += 4) {
        const from = ((colour[i] << 16) | (colour[i + 1] << 8) | colour[i + 2]).toString(16);
        const to = grey[i] === grey[i + 1] && grey[i] === grey[i + 2] ? grey[i] : -1;
        if (seen[from] === undefined) seen[from] = to;
        else if (seen[from] !== to) seen[from] = 'mixed';
      }
      return { seen, shown: getComputedStyle(document.querySelector('img.ink')).display,
        hidden: getComputedStyle(document.querySelector('img.final')).display };
    });
    // Black paper white, white lines black, every other colour a grey that still shows.
    if (ink.seen['0'] !== 255 || (ink.seen.ffffff !== undefined && ink.seen.ffffff !== 0) ||
        Object.entries(ink.seen).some(([c, g]) => c !== '0' && !(typeof g === 'number' && g >= 0 && g <= 192))) {
      problems.push(`ink on white: ${JSON.stringify(ink.seen)}`);
    }
    if (ink.shown !== 'block' || ink.hidden !== 'none') problems.push(`with Ч/Б the page shows ${JSON.stringify(ink)}`);
    problems.push(...page.kitErrors);
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a variant: ?variant=N gives the replay tool\'s pictures of --seed N, and the bar names it and the task; the index opens programs with one', async ({ context, base }) => {
    const problems = [];
    const mode = 'key Down Down Enter\n';  // branching tasks of a random layout
    const expected = (n) => replayShots('flowtrace', `${mode}shot tasks.png\n`, { seed: n }).shots['tasks.png'];
    // The window's rule: digits alone from 0 to 4294967295. What is none draws a variant, and says so.
    const bad = ['abc', '-1', '4294967296', '12a', '12345678901'];
    for (const query of ['?variant=4242', '?variant=0', '', ...bad.map((v) => `?variant=${encodeURIComponent(v)}`)]) {
      const page = await context.newPage();
      page.on('pageerror', (e) => problems.push(String(e)));
      await page.goto(`${base}flowtrace.html${query}`);
      await started(page);  // a later page is offered the first one's work: it starts afresh
      const bar = await page.textContent('#variant');
      const asked = new URLSearchParams(query).get('variant');
      const refusal = `Вариант «${asked}» не подходит: нужен номер от 0 до 4294967295; взят вариант `;
      const refused = bad.includes(asked);
      const variant = Number((refused ? /^(\d+)$/.exec(bar.startsWith(refusal) ? bar.slice(refusal.length) : '')
        : /^вариант (\d+)$/.exec(bar) || [])?.[1]);
      const drawn = asked === null || refused;
      if (drawn ? !(variant >= 1 && variant <= 9999) : variant !== Number(asked)) problems.push(`the bar says "${bar}" for "${query}"`);
      if (!Number.isInteger(variant)) {
        await page.close();
        continue;
      }
      await settle(page);
      for (const k of ['ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(k);
      await settle(page);
      differences(await canvasIndices(page), expected(variant), `flowtrace variant ${variant}`, problems);
      const task = await page.textContent('#variant');
      if (task !== `вариант ${variant} · задание 1`) problems.push(`with a task the bar says "${task}"`);
      const header = await page.evaluate(() => KitRecord.text().split('\n')[0]);
      if (header !== `# replay flowtrace --seed ${variant} --tasks 2`) problems.push(`the session keeps "${header}"`);
      await page.close();
    }
    const hanoi = await openProgram(context, base, 'hanoi', { query: '&variant=5' });
    if (await hanoi.isVisible('#variant')) problems.push('hanoi, whose tasks are not drawn, shows a variant');
    await hanoi.close();
    const index = await context.newPage();
    await index.goto(`${base}index.html`);
    await index.fill('#variant-field', '17');
    const hrefs = await index.evaluate(() => Array.from(document.querySelectorAll('main a.card'), (a) => a.getAttribute('href')));
    if (hrefs.join(' ') !== programs.map((p) => `${p}.html?variant=17`).join(' ')) problems.push(`the index's links: ${hrefs}`);
    if (!(await index.isVisible('a[href="class.html"]'))) problems.push('the index has no link to the class\'s work');
    await index.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
