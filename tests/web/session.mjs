// The learner's work on the page: a link that carries the session to another browser, the session
// the page keeps and offers again, a file opened in place of the running session, and damaged,
// cut or foreign files and links refused without touching the running program.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { canvasIndices, openProgram, outDir, playScript, replayShots, settle, sleep, writePngIndices } from './harness.mjs';

function differences(got, want) {
  let diff = 0;
  for (let i = 0; i < got.length; ++i) if (got[i] !== want[i]) ++diff;
  return diff;
}

const sessionText = (page) => page.evaluate(() => KitRecord.text());
const seedOf = (text) => Number(/^# replay \w+ --seed (\d+)[ \n]/.exec(text)[1]);

// The page's session, replayed by the runner, ends at the picture the page shows.
async function expectReplaysToCanvas(page, label, problems) {
  await settle(page);
  const text = await sessionText(page);
  const got = await canvasIndices(page);
  writePngIndices(path.join(outDir, `${label}.png`), got);
  const run = replayShots(page.kitProgram, `${text}shot end.png\n`, { seed: seedOf(text) });
  if (run.status !== 0) {
    problems.push(`${label}: the runner did not play the session (${run.status}): ${run.stderr}`);
    return text;
  }
  const diff = differences(got, run.shots['end.png']);
  if (diff) problems.push(`${label}: ${diff} pixels differ from the session replayed:\n${text}`);
  return text;
}

async function open(context, base, program, options) {
  const page = await openProgram(context, base, program, options);
  page.kitProgram = program;
  return page;
}

// What the page says, once it says something new.
async function message(page, before = '') {
  try {
    await page.waitForFunction((b) => {
      const m = document.getElementById('message');
      return m && !m.hidden && m.textContent !== b;
    }, before, { timeout: 5000 });
  } catch (e) {
    return null;
  }
  return page.textContent('#message');
}

const link = (text) => `#session=${zlib.deflateRawSync(Buffer.from(text)).toString('base64url')}`;

export function register(check) {
  check('a link carries the session to another browser, which goes on from the same picture and saves one longer session', async ({ browser, base }) => {
    const problems = [];
    const first = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    await first.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    // Mode 3: a layout drawn from the seed, which the link must carry; the table, a cell typed.
    const a = await open(first, base, 'flowtrace', { seed: 4321 });
    await playScript(a, 'key Down Down Enter\nkey Down Enter\ntype 10+0\nkey Right\n', {}, 'link-before');
    await settle(a);
    const before = await canvasIndices(a);
    await a.click('#link');
    const said = await message(a);
    if (!said || !said.startsWith('Ссылка скопирована')) problems.push(`the page says "${said}" for the link`);
    const url = await a.evaluate(() => navigator.clipboard.readText());
    const saved = await sessionText(a);
    if (!/^http:\/\/127\.0\.0\.1:\d+\/flowtrace\.html#session=[A-Za-z0-9_-]+$/.test(url)) problems.push(`the link is ${url.slice(0, 120)}`);
    await first.close();

    // Another browser, with nothing kept: the link alone.
    const second = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const b = await second.newPage();
    b.kitProgram = 'flowtrace';
    await b.goto(url);
    await b.waitForFunction(() => KitPage.frames > 0, null, { timeout: 20000 });
    await settle(b);
    const opened = await canvasIndices(b);
    writePngIndices(path.join(outDir, 'link-opened.png'), opened);
    const diff = differences(opened, before);
    if (diff) problems.push(`opened from the link, ${diff} pixels differ from the page the link was made on`);
    if (b.url().includes('#')) problems.push(`the address keeps the link's fragment: ${b.url().slice(0, 80)}`);
    await playScript(b, 'type 25\nkey Esc\nkey Down\n', {}, 'link-after');
    const longer = await expectReplaysToCanvas(b, 'link-after', problems);
    const body = saved.replace(/(wait \d+\n)+$/, '');
    if (!longer.startsWith(body)) problems.push(`the session goes on as another one:\n${saved}\n---\n${longer}`);
    await second.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('the page keeps the running session and, opened again, offers to go on with it', async ({ context, base }) => {
    const problems = [];
    const a = await open(context, base, 'penplot');
    await playScript(a, 'key r Right u Right r Right d\n', {}, 'kept');
    await settle(a);
    const before = await canvasIndices(a);
    await sleep(1500);  // the page keeps it a second after the input
    await a.close();
    // Going on with it: the same picture, and the input goes on.
    const b = await open(context, base, 'penplot', { offer: null });
    const offered = await b.$('#offer');
    if (!offered) throw new Error('the page opened again does not offer the work kept');
    if (!(await offered.textContent()).includes('Здесь осталась прошлая работа.')) problems.push(`the offer says "${await offered.textContent()}"`);
    await b.click('#offer button:text-is("Продолжить")');
    await b.waitForFunction(() => KitPage.frames > 0, null, { timeout: 20000 });
    await settle(b);
    const diff = differences(await canvasIndices(b), before);
    if (diff) problems.push(`gone on with, ${diff} pixels differ from the page before`);
    await playScript(b, 'key Right l\n', {}, 'kept-after');
    await expectReplaysToCanvas(b, 'kept-after', problems);
    await sleep(1500);
    await b.close();
    // A fresh start instead: the program's first picture.
    const c = await open(context, base, 'penplot');
    await settle(c);
    const start = replayShots('penplot', 'shot start.png\n').shots['start.png'];
    const fresh = differences(await canvasIndices(c), start);
    if (fresh) problems.push(`started anew, ${fresh} pixels differ from the program's start`);
    await c.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a session that takes long to open says how far it is', async ({ context, base }) => {
    const busy = '# replay penplot --seed 1\n' + 'key Backspace\n'.repeat(19000);  // each redraws the screen
    const page = await context.newPage();
    await page.goto(`${base}penplot.html${link(busy)}`);
    try {
      await page.waitForFunction(() => /^Открываю работу: \d+%$/.test(document.getElementById('loading').textContent),
        null, { timeout: 10000 });
    } catch (e) {
      throw new Error(`while it opens, the page says "${await page.textContent('#loading')}"`);
    }
    await page.close();
  });

  check('damaged, cut and foreign files and links are refused with one message; the running program goes on untouched', async ({ context, base }) => {
    const problems = [];
    const good = '# replay gridpaint --seed 1\nkey b 5 F6\nkey Right c 6 F7\n';
    const files = [
      ['another program', '# replay penplot --seed 1\nkey r\n', 'Это работа из другой программы: penplot.'],
      ['no first line', 'key b 5 F6\n', 'Это не сохранённая работа.'],
      ['cut inside a line', good.slice(0, -3), 'Работа сохранена не до конца, её нельзя открыть.'],
      ['a line changed', good + 'wiat 5\n', 'Работа испорчена, её нельзя открыть.'],
      ['bytes that are no text', Buffer.concat([Buffer.from(good), Buffer.from([0xff, 0xfe, 0x00, 0x9b, 0x0a])]), 'Работа испорчена, её нельзя открыть.'],
      ['too large', Buffer.alloc(16 * 1024 * 1024 + 1, 0x20), 'Работа слишком длинная, её нельзя открыть.'],
      ['too many keys', '# replay gridpaint --seed 1\n' + 'key Backspace\n'.repeat(20001), 'Работа слишком длинная, её нельзя открыть.'],
    ];
    const links = [
      ['not base64url', '#session=@@@@', 'Ссылка испорчена или обрезана, открыть работу по ней нельзя.'],
      ['cut short', link(good).slice(0, 20), 'Ссылка испорчена или обрезана, открыть работу по ней нельзя.'],
      ['no session in it', link('hello\n'), 'Это не сохранённая работа.'],
      // A few kilobytes that unpack to 20 MiB: unpacking stops at the size a session may have.
      ['a bomb', link('# replay gridpaint --seed 1\n' + 'wait 1\n'.repeat(3 * 1024 * 1024)), 'Ссылка испорчена или обрезана, открыть работу по ней нельзя.'],
    ];
    const page = await open(context, base, 'gridpaint');
    await playScript(page, 'key a 1 F5\n', {}, 'refused');
    await settle(page);
    await page.evaluate(() => { window.kitMarker = 1; });  // gone if the page loads again
    const before = await canvasIndices(page);
    const parts = await page.evaluate(() => KitRecord.count());
    const picker = await page.$('input[type=file]');
    for (const [kind, name, content, want] of [...files.map((f) => ['file', ...f]), ...links.map((l) => ['link', ...l])]) {
      if (kind === 'file') {
        await picker.setInputFiles({ name: 'work.replay', mimeType: 'text/plain', buffer: Buffer.from(content) });
      } else {
        await page.evaluate((h) => { location.hash = h; }, content);
      }
      const got = await message(page);
      if (got !== want) problems.push(`${kind}, ${name}: the page says "${got}", not "${want}"`);
      await page.evaluate(() => { document.getElementById('message').hidden = true; });
    }
    await settle(page);
    if (!(await page.evaluate(() => window.kitMarker === 1))) problems.push('the page was loaded again');
    if (await page.evaluate(() => KitRecord.count()) !== parts) problems.push('the session changed');
    const diff = differences(await canvasIndices(page), before);
    if (diff) problems.push(`${diff} pixels of the running program changed`);
    // And the program still takes input.
    await playScript(page, 'key Right c 3 F8\n', {}, 'refused-after');
    await expectReplaysToCanvas(page, 'refused-after', problems);

    // A good file opens in its place; the work not yet saved is saved as a file first.
    const [download] = await Promise.all([
      page.waitForEvent('download', { timeout: 10000 }),
      picker.setInputFiles({ name: 'work.replay', mimeType: 'text/plain', buffer: Buffer.from(good) }),
    ]);
    const previous = fs.readFileSync(await download.path(), 'utf8');
    if (!previous.includes('key F8')) problems.push(`the work saved before the file was opened is:\n${previous}`);
    await page.waitForFunction(() => window.kitMarker === undefined && window.KitPage && KitPage.frames > 0, null, { timeout: 20000 });
    await settle(page);
    const want = replayShots('gridpaint', `${good}shot end.png\n`).shots['end.png'];
    const opened = differences(await canvasIndices(page), want);
    if (opened) problems.push(`the opened file shows ${opened} pixels other than its replay`);
    const note = await message(page);
    if (note !== 'Прежняя работа сохранена в файл в папке загрузок.') problems.push(`after opening, the page says "${note}"`);

    // A link that is no session, opened in a new page: said so, and the program starts afresh.
    const fresh = await open(context, base, 'gridpaint', { hash: '#session=AAAA' });
    const told = await message(fresh);
    if (told !== 'Ссылка испорчена или обрезана, открыть работу по ней нельзя.') problems.push(`a new page with a bad link says "${told}"`);
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
