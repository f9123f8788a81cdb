// The page "Листы заданий": the same sheets and key as flowtrace-worksheet for the same choices,
// charts that are flowtrace's pictures, a print on A4 pages with no colour, choices kept in the
// address, wrong choices said in Russian, and a module that does not load said with a retry.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { replayShots, root, serve, site, W } from './harness.mjs';

const worksheetTool = path.resolve(process.env.KIT_WORKSHEET ||
  path.join(root, 'build-web-native', 'tools', 'worksheet', 'flowtrace-worksheet'));

async function openSheets(context, base, query) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${base}worksheet.html${query}`);
  await page.waitForFunction(() => document.body.dataset.ready === '1' || !document.getElementById('failed').hidden,
    null, { timeout: 20000 });
  page.sheetErrors = errors;
  return page;
}

// The native tool's key for the same choices.
function nativeKey(mode, variant, count) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-worksheet-'));
  try {
    execFileSync(worksheetTool, ['--mode', mode, '--variant', String(variant), '--count', String(count),
      '--out', 'sheets.pdf', '--answers', 'key.json'], { cwd: dir });
    return fs.readFileSync(path.join(dir, 'key.json'), 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The page printed as Chromium prints it: its number of pages, and every pixel's greyness at a
// low resolution (pdftoppm gives a PPM).
async function printed(page) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-worksheet-print-'));
  try {
    const pdf = path.join(dir, 'print.pdf');
    await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
    const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
    const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
    const size = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info);
    const text = execFileSync('pdftotext', ['-f', '1', '-l', '1', pdf, '-'], { encoding: 'utf8' });
    const ppm = spawnSync('pdftoppm', ['-r', '30', pdf], { maxBuffer: 1 << 28 }).stdout;
    let coloured = 0, dark = 0;
    // Each page is a P6 image: "P6\nW H\n255\n" and then its pixels.
    for (let at = 0; at < ppm.length;) {
      const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(at, at + 32).toString('latin1'));
      if (!header) throw new Error('pdftoppm gave no picture');
      const start = at + header[0].length;
      const end = start + Number(header[1]) * Number(header[2]) * 3;
      for (let i = start; i < end; i += 3) {
        if (ppm[i] !== ppm[i + 1] || ppm[i + 1] !== ppm[i + 2]) ++coloured;
        if (ppm[i] < 64) ++dark;
      }
      at = end;
    }
    return { pages, width: Number(size[1]), height: Number(size[2]), text, coloured, dark };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Task 1's chart as the page draws it, at one pixel a screen pixel: true where it is dark.
async function chartPixels(page) {
  return page.evaluate(async () => {
    const svg = document.querySelector('.task .chart svg');
    if (!svg) return null;
    const [x, y, w, h] = svg.getAttribute('viewBox').split(' ').map(Number);
    const image = new Image();
    image.src = 'data:image/svg+xml,' + encodeURIComponent(svg.outerHTML);
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const c = canvas.getContext('2d');
    c.fillStyle = '#fff';
    c.fillRect(0, 0, w, h);
    c.drawImage(image, 0, 0, w, h);
    const data = c.getImageData(0, 0, w, h).data;
    const dark = [];
    for (let i = 0; i < w * h; ++i) dark.push(data[i * 4] < 128);
    return { x, y, w, h, dark };
  });
}

export function register(check) {
  check('the worksheets page gives flowtrace-worksheet\'s key and flowtrace\'s charts, and prints A4 pages without colour', async ({ context, base }) => {
    const problems = [];
    for (const [mode, variant, count, perPage, pages] of [['branches', 17, 3, 1, 4], ['linear', 4294967295, 5, 2, 4]]) {
      const label = `${mode} ${variant}`;
      const page = await openSheets(context, base, `?mode=${mode}&variant=${variant}&count=${count}&per-page=${perPage}`);
      const key = await page.evaluate(async () => (await fetch(document.getElementById('key-json').href)).text());
      if (key !== nativeKey(mode, variant, count)) problems.push(`${label}: the page's key is not the tool's:\n${key}`);
      const tasks = JSON.parse(key);
      const shown = await page.$$eval('.key .entry', (entries) => entries.map((e) => ({
        heading: e.querySelector('h3').textContent,
        cells: [...e.querySelectorAll('tbody tr')].map((r) => [...r.querySelectorAll('td')].map((d) => d.textContent)),
        result: e.querySelector('.result').textContent,
      })));
      tasks.forEach((t, i) => {
        const s = shown[i] || {};
        if (s.heading !== `Вариант ${variant} · задание ${t.task}`) problems.push(`${label}: key heading "${s.heading}"`);
        if (JSON.stringify(s.cells) !== JSON.stringify(t.table)) problems.push(`${label}: key table ${JSON.stringify(s.cells)}`);
        if (s.result !== t.result) problems.push(`${label}: key result "${s.result}"`);
      });
      const headings = await page.$$eval('.task h2', (hs) => hs.map((h) => h.textContent));
      if (headings.length !== count || headings.some((h, i) => h !== `Вариант ${variant} · задание ${i + 1}`)) {
        problems.push(`${label}: task headings ${headings}`);
      }
      const print = await printed(page);
      if (print.pages !== pages) problems.push(`${label}: printed on ${print.pages} pages, not ${pages}`);
      if (Math.abs(print.width - 595.28) > 1 || Math.abs(print.height - 841.89) > 1) problems.push(`${label}: pages of ${print.width} x ${print.height}`);
      if (!print.text.includes(`Вариант ${variant} · задание 1`)) problems.push(`${label}: the first page reads ${print.text}`);
      if (print.coloured) problems.push(`${label}: ${print.coloured} coloured pixels in print`);
      if (!print.dark) problems.push(`${label}: nothing printed`);
      if (!(await page.title()).includes(`вариант ${variant}`)) problems.push(`${label}: the title is ${await page.title()}`);

      // Task 1's chart is flowtrace's picture of task 1: every black pixel is dark, and a dark pixel
      // is never more than a pixel from a black one.
      const choose = mode === 'linear' ? 'key Enter\n' : 'key Down Down Enter\n';
      const screen = replayShots('flowtrace', `${choose}shot main.png\n`, { seed: variant }).shots['main.png'];
      const chart = await chartPixels(page);
      if (!chart) throw new Error(`${label}: no chart on the page`);
      const black = (x, y) => x >= 0 && y >= 0 && x < chart.w && y < chart.h && screen[(chart.y + y) * W + chart.x + x] === 0;
      const inked = (x, y) => x >= 0 && y >= 0 && x < chart.w && y < chart.h && chart.dark[y * chart.w + x];
      const near = (has, x, y) => [-1, 0, 1].some((dy) => [-1, 0, 1].some((dx) => has(x + dx, y + dy)));
      let blackCount = 0, unmatched = 0, far = 0;
      for (let y = 0; y < chart.h; ++y) {
        for (let x = 0; x < chart.w; ++x) {
          if (black(x, y)) {
            ++blackCount;
            if (!near(inked, x, y)) ++far;
          }
          if (inked(x, y) && !black(x, y)) {
            ++unmatched;
            if (!near(black, x, y)) ++far;
          }
        }
      }
      if (far || unmatched > blackCount / 10) problems.push(`${label}: the chart differs from flowtrace's (${far} pixels far off, ${unmatched} beside)`);
      problems.push(...page.sheetErrors.map((e) => `${label}: page error: ${e}`));
      await page.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('the worksheets page keeps its choices in the address and says in Russian what is wrong with one', async ({ context, base }) => {
    const page = await openSheets(context, base, '');
    const problems = [];
    const variant = Number(await page.inputValue('#variant'));
    if (!(variant >= 1 && variant <= 9999)) problems.push(`a variant of ${variant} drawn`);
    await page.selectOption('#mode', 'condition');
    if (!page.url().includes(`mode=condition&variant=${variant}&count=5&per-page=1`)) problems.push(`the address is ${page.url()}`);
    if ((await page.$$('.sheet')).length !== 6) problems.push('five tasks and the key are not six pages');
    for (const [field, value, words] of [['#variant', '4294967296', 'Вариант — это целое число'], ['#variant', '-3', 'Вариант'],
      ['#count', '0', 'Заданий может быть от 1 до 100.'], ['#count', '101', 'от 1 до 100']]) {
      await page.fill('#variant', String(variant));
      await page.fill('#count', '5');
      await page.fill(field, value);
      await page.click('#show');
      const said = await page.textContent('#problem');
      if (!(await page.isVisible('#problem')) || !said.includes(words)) problems.push(`${field} ${value}: "${said}"`);
      if ((await page.$$('.sheet')).length || (await page.isVisible('#key-json'))) problems.push(`${field} ${value}: the sheets of before stay under the error`);
    }
    await page.fill('#variant', '12');
    await page.fill('#count', '2');
    await page.click('#show');
    if (await page.isVisible('#problem')) problems.push('a right choice still shows the problem');
    const again = await openSheets(context, base, new URL(page.url()).search);
    if ((await again.inputValue('#variant')) !== '12' || (await again.$$('.task')).length !== 2) problems.push('the address does not bring the sheets back');
    // Tasks the address names that there are none of are refused, not taken for the first ones.
    const unknown = await openSheets(context, base, '?mode=x&variant=3');
    const said = await unknown.textContent('#problem');
    if (!(await unknown.isVisible('#problem')) || !said.includes('«x»') || (await unknown.$$('.sheet')).length) {
      problems.push(`?mode=x: the page says "${said}" over ${(await unknown.$$('.sheet')).length} pages`);
    }
    problems.push(...page.sheetErrors, ...again.sheetErrors, ...unknown.sheetErrors);
    await page.close();
    await again.close();
    await unknown.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a worksheets module that does not load is said in Russian, and "Повторить" loads it', async ({ browser }) => {
    const { base, faults, close } = await serve(site);
    const context = await browser.newContext();
    try {
      faults.set('worksheets.wasm', 'http');
      const page = await openSheets(context, base, '?variant=3');
      const shown = await page.evaluate(() => document.body.innerText);
      if (!(await page.isVisible('#failed')) || !shown.includes('Не удалось загрузить листы заданий')) throw new Error(`the page shows: ${shown}`);
      faults.delete('worksheets.wasm');
      await Promise.all([page.waitForNavigation(), page.click('#retry')]);
      await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 20000 });
      if ((await page.$$('.task')).length !== 5) throw new Error('no sheets after the retry');
    } finally {
      await context.close();
      close();
    }
  });
}
