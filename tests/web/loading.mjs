// Loading that goes wrong, and a site that must work with the network gone.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { canvasIndices, openProgram, playScript, replayShots, root, serve, settle, site, sleep, started } from './harness.mjs';

// A little of each program, to see it run.
const runs = {
  flowtrace: 'key Down\nshot run.png\n',
  hanoi: 'key 3\nshot run.png\n',
  plusminus: 'mouse 338 98\ndown\nup\nshot run.png\n',
  gridpaint: 'key b 5 F6\nshot run.png\n',
  penplot: 'key r Right u\nshot run.png\n',
};

function samePicture(got, want) {
  let diff = 0;
  for (let i = 0; i < got.length; ++i) if (got[i] !== want[i]) ++diff;
  return diff;
}

// The page as a pupil reads it: the text shown, nothing of the toolchain's.
async function shownText(page) {
  return page.evaluate(() => document.body.innerText);
}

export function register(check) {
  check('a failed load says in Russian that the program could not be loaded, and "Повторить" works once the file is back', async ({ browser }) => {
    const { base, faults, close } = await serve(site);
    const start = replayShots('penplot', 'shot start.png\n').shots['start.png'];
    const problems = [];
    // file, what goes wrong; "WebAssembly" is a browser without it
    const cases = [
      ['programs.wasm', 'network'], ['programs.wasm', 'http'], ['programs.wasm', 'truncated'], ['programs.wasm', 'corrupt'],
      ['programs.js', 'network'], ['programs.js', 'http'], ['programs.js', 'truncated'], ['WebAssembly', 'missing'],
    ];
    for (const [file, fault] of cases) {
      const name = `${file} ${fault}`;
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      if (file === 'WebAssembly') await context.addInitScript(() => { delete window.WebAssembly; });
      faults.set(file, fault);
      const page = await context.newPage();
      const t0 = Date.now();
      await page.goto(`${base}penplot.html?seed=1`);
      try {
        await page.waitForSelector('#failed:not([hidden])', { timeout: 5000 });
      } catch (e) {
        problems.push(`${name}: no message within 5 s; the page shows "${(await shownText(page)).replace(/\s+/g, ' ')}"`);
        await context.close();
        continue;
      }
      const seconds = (Date.now() - t0) / 1000;
      const text = await shownText(page);
      if (!text.includes('Не удалось загрузить программу.')) problems.push(`${name}: the message is missing`);
      if (/Загрузка|закончила работу|wasm|fetch|abort|assert|error|failed/i.test(text)) problems.push(`${name}: the page shows "${text.replace(/\s+/g, ' ')}"`);
      if (seconds > 5) problems.push(`${name}: the message took ${seconds} s`);
      faults.delete(file);
      if (file !== 'WebAssembly') {
        await Promise.all([page.waitForEvent('load'), page.click('#retry')]);
        try {
          await page.waitForFunction(() => KitPage.frames > 0, null, { timeout: 20000 });
          await settle(page);
          const diff = samePicture(await canvasIndices(page), start);
          if (diff) problems.push(`${name}: after "Повторить" ${diff} pixels differ from the runner's start`);
          if (await page.isVisible('#failed')) problems.push(`${name}: the message stays after the program started`);
        } catch (e) {
          problems.push(`${name}: "Повторить" did not start the program once the file was back`);
        }
      }
      await context.close();
    }
    await close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('one visit to a program fetches each file once, says "Можно работать без сети" once the site is kept, and then the index and all five programs run without a network; the downloads within their sizes', async ({ browser }) => {
    const { base, requests, close } = await serve(site);
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    // Every state the bar's element shows, in turn.
    await context.addInitScript(() => {
      window.kitOffline = [];
      document.addEventListener('DOMContentLoaded', () => {
        const e = document.querySelector('.offline');
        const note = () => {
          const shown = e.querySelector(`.${e.dataset.offline}`);
          const text = shown ? shown.textContent : '';
          if (window.kitOffline.at(-1) !== text) window.kitOffline.push(text);
        };
        note();
        new MutationObserver(note).observe(e, { attributes: true, childList: true, subtree: true, characterData: true });
      });
    });
    const problems = [];
    // As a pupil opens it, with no ?seed: the page's own address is one of the site's files.
    const first = await context.newPage();
    await first.goto(`${base}hanoi.html`);
    await started(first);
    try {
      await first.waitForSelector('[data-offline="ready"]', { state: 'attached', timeout: 20000 });
    } catch (e) {
      problems.push(`the bar never says the site is kept: ${await first.evaluate(() => window.kitOffline.join(' | '))}`);
    }
    const said = await first.evaluate(() => window.kitOffline);
    if (!said.some((t) => /^Копирую для работы без сети: \d+ из \d+$/.test(t))) problems.push(`the bar never counted the copy: ${said.join(' | ')}`);
    if (said.at(-1) !== 'Можно работать без сети') problems.push(`the bar ends with "${said.at(-1)}"`);
    const kept = Object.keys(JSON.parse('{' + fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const FILES = \{([^}]*)\}/)[1]
      .replace(/'/g, '"').replace(/,\s*$/, '') + '}'));
    const twice = [...requests].filter(([, n]) => n > 1).map(([name, n]) => `${name} ${n} times`);
    if (twice.length) problems.push(`fetched more than once: ${twice.join(', ')}`);
    const missed = kept.filter((name) => !requests.has(name) && !(name === 'index.html' && requests.has('')));
    if (missed.length) problems.push(`not kept: ${missed.join(', ')}`);
    // The sizes, uncompressed: what the program's page fetched itself, and the whole kept site.
    const size = (name) => fs.statSync(path.join(site, name)).size;
    const own = await first.evaluate(() => [location.pathname, ...performance.getEntriesByType('resource').map((r) => new URL(r.name).pathname)]
      .map((p) => decodeURIComponent(p.slice(1))));
    const fetched = [...new Set(own)].filter((name) => kept.includes(name));
    // Each program's first visit: this one with its own page and icon in hanoi's place, and the
    // scripts its page names that hanoi's does not.
    const named = (program) => [...fs.readFileSync(path.join(site, `${program}.html`), 'utf8').matchAll(/<script src="([^"]+)"/g)]
      .map((m) => m[1]).filter((name) => kept.includes(name));
    const visits = Object.keys(runs).map((program) => [program,
      [...new Set([...fetched.map((name) => name.replace(/^(icons\/)?hanoi/, `$1${program}`)), ...named(program)])]
        .reduce((n, name) => n + size(name), 0)]);
    const whole = kept.reduce((n, name) => n + size(name), 0);
    const [largest, visit] = visits.reduce((a, b) => (b[1] > a[1] ? b : a));
    console.log(`     a program's first visit at most ${(visit / 1000).toFixed(1)} KB (${largest}), the whole offline copy ${(whole / 1000).toFixed(1)} KB (${kept.length} files)`);
    if (visit > 400000) problems.push(`${largest}'s first visit is ${visit} bytes, more than 400 KB`);
    if (whole > 1200000) problems.push(`the offline copy is ${whole} bytes, more than 1.2 MB`);
    await close();
    await context.setOffline(true);

    const index = await context.newPage();
    await index.goto(`${base}index.html`);
    const shots = await index.evaluate(() => Promise.all(Array.from(document.querySelectorAll('.card img'), (img) => img.decode().then(() => img.naturalWidth, () => 0))));
    if (shots.length !== 5 || shots.some((w) => w !== 640)) problems.push(`the index's pictures offline: ${JSON.stringify(shots)}`);
    const manifest = await index.evaluate(async () => {
      const m = await (await fetch('manifest.json')).json();
      const icons = await Promise.all(m.icons.map((i) => fetch(i.src).then((r) => r.ok, () => false)));
      return { name: m.name, display: m.display, start: m.start_url, icons };
    });
    // What the browser itself would say against installing the site (a test's profile is private).
    const cdp = await context.newCDPSession(index);
    const against = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
      .map((e) => e.errorId).filter((id) => id !== 'in-incognito');
    if (against.length) problems.push(`the site cannot be installed: ${against.join(', ')}`);
    if (manifest.display !== 'fullscreen' || manifest.start !== 'index.html' || !/[а-я]/.test(manifest.name) ||
        manifest.icons.length === 0 || manifest.icons.includes(false)) problems.push(`the manifest offline: ${JSON.stringify(manifest)}`);

    for (const [program, script] of Object.entries(runs)) {
      const expected = replayShots(program, script).shots;
      let page;
      try {
        page = await openProgram(context, base, program);
      } catch (e) {
        problems.push(`${program}: does not open offline`);
        continue;
      }
      problems.push(...await playScript(page, script, expected, `${program}-offline`));
      problems.push(...page.kitErrors.map((e) => `${program}: ${e}`));
      await page.close();
    }
    await context.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a new build replaces the kept files whole; one half copied to the server is never used', async ({ browser }) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-site-'));
    fs.cpSync(site, dir, { recursive: true });
    const relist = () => execFileSync('cmake', [`-DSITE=${dir}`, `-DTEMPLATE=${path.join(root, 'web', 'sw.js.in')}`,
      '-P', path.join(root, 'web', 'service_worker.cmake')]);
    const { base, close } = await serve(dir);
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(`${base}index.html`);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const kept = () => page.evaluate(() => caches.keys());
    const update = () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update().catch(() => {});
    });
    const before = await kept();
    const problems = [];

    // The new list is on the server before the new index.html is.
    const oldIndex = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    const newIndex = oldIndex.replace('</h1>', '</h1><p id="new-build">Новая сборка</p>');
    fs.writeFileSync(path.join(dir, 'index.html'), newIndex);
    relist();
    fs.writeFileSync(path.join(dir, 'index.html'), oldIndex);
    await update();
    await sleep(1000);
    if (JSON.stringify(await kept()) !== JSON.stringify(before)) problems.push(`a half-copied build was kept: ${await kept()}`);
    await page.reload();
    if (await page.$('#new-build')) problems.push('a half-copied build was served');

    // Now the whole new build is there: it replaces the old one, and the next page is new.
    fs.writeFileSync(path.join(dir, 'index.html'), newIndex);
    await update();
    let now = before;
    for (let tries = 0; tries < 50 && (now.length !== 1 || now[0] === before[0]); ++tries) {
      await sleep(100);
      now = await kept();
    }
    if (now.length !== 1 || now[0] === before[0]) problems.push(`after the update the caches are ${JSON.stringify(now)} (before ${JSON.stringify(before)})`);
    await close();
    await context.setOffline(true);
    await page.reload();
    if (!(await page.$('#new-build'))) problems.push('the new build is not what the next page shows');
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });
}

