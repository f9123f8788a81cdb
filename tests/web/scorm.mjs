// The page launched by a learning platform: a test platform (scorm_platform.html) makes a real
// SCORM run-time of scorm-again, SCORM 1.2 or 2004, and frames the program's page; a pupil fails
// and solves through the page, the run-time then holds the status, the score, the name and the
// time, and the page launched again with what the platform kept goes on at the same picture. A
// platform that is missing or refuses leaves a plain page that says so once. Every package the
// build writes is launched from its unzipped folder alone, and one with a task built in is graded.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { canvasIndices, playScript, replayShots, root, serve, settle, site, sleep } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// The package's browser build, which its exports do not name.
const runtime = path.join(here, 'node_modules', 'scorm-again', 'dist', 'scorm-again.min.js');
const refusedText = 'Не получается отправить результаты на платформу: работа сохраняется только в этом браузере.';

const click = (x, y) => `mouse ${x} ${y}\ndown\nup\n`;
const plus = click(338, 98), minus = click(370, 98), run = click(255, 420), clear = click(385, 420);
// The seven moves of three discs, as two peg digits each.
const tower = 'key 3\n' + ['1 3', '1 2', '3 2', '1 3', '2 1', '2 3', '1 3'].map((m) => `key ${m}\n`).join('');

// The platform's page on the site's own server (a package's page finds its run-time only in a
// window of its own site), with the run-time's script beside it.
const routed = new WeakSet();
async function platform(context, base) {
  if (!routed.has(context)) {
    routed.add(context);
    await context.route('**/platform/**', (route) => {
      const name = new URL(route.request().url()).pathname.split('/').pop();
      const file = name === 'scorm-again.min.js' ? runtime : path.join(here, 'scorm_platform.html');
      route.fulfill({ contentType: name.endsWith('.js') ? 'text/javascript' : 'text/html; charset=utf-8', body: fs.readFileSync(file) });
    });
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'warning' && m.text().startsWith('No results go to the learning platform')) warnings.push(m.text());
  });
  await page.goto(`${base}platform/platform.html`);
  page.kitErrors = errors;
  page.kitRefusals = warnings;
  return page;
}

// The program's page framed under the platform's run-time; gives a stand-in for the page that the
// harness's players drive: the frame's script, the platform page's keyboard and mouse (the frame
// fills the platform's page, so their places are the same).
async function launch(host, version, href, cmi, broken = null) {
  await host.evaluate(([v, h, c, b]) => window.launch(v, h, c, b), [version, `../${href}`, cmi, broken]);
  let frame = null;
  for (let tries = 0; tries < 200 && !frame; ++tries) {
    frame = host.frames().find((f) => f.url().includes(href.split('?')[0]));
    if (!frame) await sleep(50);
  }
  await frame.waitForFunction(() => window.KitPage && (KitPage.frames > 0 || KitPage.exitCode !== null), null, { timeout: 20000 });
  return { frame, evaluate: (...a) => frame.evaluate(...a), keyboard: host.keyboard, mouse: host.mouse };
}

// What the run-time holds, as it hands it to the platform's server (write-only elements too).
const cmiOf = (host, names) => host.evaluate((list) => {
  const cmi = JSON.parse(JSON.stringify(window.api.cmi));
  const out = {};
  for (const name of list) out[name] = String(name.split('.').slice(1).reduce((o, k) => (o ? o[k] : undefined), cmi));
  return out;
}, names);

// Waits until the run-time holds want (name: value), or gives what it holds.
async function holds(host, want, timeoutMs = 10000) {
  const start = Date.now();
  let got = null;
  while (Date.now() - start < timeoutMs) {
    got = await cmiOf(host, Object.keys(want));
    if (Object.keys(want).every((k) => got[k] === want[k])) return null;
    await sleep(100);
  }
  return `the run-time holds ${JSON.stringify(got)}, not ${JSON.stringify(want)}`;
}

// The packages the build wrote beside the site, and what makes one with a task built in.
const packages = path.join(path.dirname(site), 'scorm');
function builtIn(out, ...choice) {
  execFileSync('python3', [path.join(root, 'web', 'scorm', 'package.py'), 'one', '--site', site,
    '--description', path.join(site, 'scorm', 'packages.json'), '--choices', path.join(path.dirname(site), 'scorm-choices'),
    '--out', out, ...choice], { stdio: 'pipe' });
}

// A package unzipped into a folder of its own, as a platform unpacks it, with a server of that
// folder alone; gives the server and each item's launch address as its manifest names it.
async function unpacked(zip) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scorm-package-'));
  execFileSync('python3', ['-m', 'zipfile', '-e', zip, dir]);
  const manifest = fs.readFileSync(path.join(dir, 'imsmanifest.xml'), 'utf8');
  const launches = [...manifest.matchAll(/<resource [^>]*scorm[tT]ype="sco" href="([^"]+)"/g)].map((m) => m[1].replace(/&amp;/g, '&'));
  const server = await serve(dir);
  const close = async () => {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  };
  return { ...server, dir, launches, close };
}

// What the page asked its server for that the package does not hold.
const notHeld = (pack) => [...pack.requests.keys()].filter((name) => !name.startsWith('platform/') && !fs.existsSync(path.join(pack.dir, name)));

// A session time as the page writes it, 1.2's HHHH:MM:SS.SS or 2004's PTnHnMn.nnS, in seconds.
function seconds(time) {
  const m = /^(\d+):(\d+):([\d.]+)$/.exec(time) || /^PT(\d+)H(\d+)M([\d.]+)S$/.exec(time);
  return m ? 3600 * Number(m[1]) + 60 * Number(m[2]) + Number(m[3]) : NaN;
}

const editions = {
  '1.2': { status: 'cmi.core.lesson_status', raw: 'cmi.core.score.raw', time: 'cmi.core.session_time', learner: (id) => ({ core: { student_id: id } }) },
  '2004': { status: 'cmi.success_status', raw: 'cmi.score.raw', time: 'cmi.session_time', learner: (id) => ({ learner_id: id }) },
};

function differences(got, want) {
  let diff = 0;
  for (let i = 0; i < got.length; ++i) if (got[i] !== want[i]) ++diff;
  return diff;
}

export function register(check) {
  check('SCORM 1.2: a pupil fails and solves plusminus; the platform holds status, score, name and time; launched again it goes on', async ({ browser, base }) => {
    const problems = [];
    const first = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const host = await platform(first, base);
    const learner = { core: { student_id: 'p17', student_name: 'Иванов, Петя', entry: 'ab-initio' } };
    const page = await launch(host, '1.2', 'plusminus.html?scorm=1.2', learner);
    const pupil = await page.frame.inputValue('#pupil');
    if (pupil !== 'Иванов Петя') problems.push(`the page names the pupil "${pupil}"`);
    const why = await holds(host, { 'cmi.core.lesson_status': 'incomplete' });
    if (why) problems.push(`at the start, ${why}`);
    // An empty program gives 0: failed.
    await playScript(page, run, {}, 'scorm12-failed');
    const failed = await holds(host, { 'cmi.core.lesson_status': 'failed', 'cmi.core.score.raw': '0' });
    if (failed) problems.push(`after a run that gave 0, ${failed}`);
    await playScript(page, `wait 3000\n${clear}${plus}${plus}${plus}${minus}${plus}${run}`, {}, 'scorm12-solved');
    const solved = await holds(host, { 'cmi.core.lesson_status': 'passed', 'cmi.core.score.raw': '100', 'cmi.core.score.max': '100' });
    if (solved) problems.push(`after 10, ${solved}`);
    await settle(page);
    const before = await canvasIndices(page);
    // The page sends the work a few seconds after the last input at most.
    await sleep(3500);
    await host.evaluate(() => window.close());
    const closed = await holds(host, { 'cmi.core.exit': 'suspend' });
    if (closed) problems.push(`closed, ${closed}`);
    const kept = await cmiOf(host, ['cmi.core.session_time', 'cmi.suspend_data', 'cmi.core.student_name']);
    // HHHH:MM:SS.SS as the page writes it, the hours as the run-time keeps them.
    if (!/^\d{2,4}:\d{2}:\d{2}\.\d{2}$/.test(kept['cmi.core.session_time']) || /^0+:00:00\.00$/.test(kept['cmi.core.session_time'])) {
      problems.push(`the session time is "${kept['cmi.core.session_time']}"`);
    }
    if (!/^[A-Za-z0-9_-]+$/.test(kept['cmi.suspend_data']) || kept['cmi.suspend_data'].length > 4096) {
      problems.push(`the work kept is "${kept['cmi.suspend_data'].slice(0, 80)}"`);
    }
    problems.push(...host.kitErrors);
    await first.close();

    // Another browser, nothing kept in it: the platform's own copy of the work.
    const second = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const again = await platform(second, base);
    const resumed = await launch(again, '1.2', 'plusminus.html?scorm=1.2', {
      core: { ...learner.core, entry: 'resume', lesson_status: 'passed' }, suspend_data: kept['cmi.suspend_data'],
    });
    await settle(resumed);
    await sleep(500);
    const diff = differences(await canvasIndices(resumed), before);
    if (diff) problems.push(`launched again, ${diff} pixels differ from the picture the pupil left`);
    const still = await holds(again, { 'cmi.core.lesson_status': 'passed' }, 2000);
    if (still) problems.push(`launched again, ${still}`);
    problems.push(...again.kitErrors);
    await second.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM 2004: hanoi solved gives completed, passed, a scaled score and an ISO session time', async ({ context, base }) => {
    const problems = [];
    const host = await platform(context, base);
    const page = await launch(host, '2004', 'hanoi.html?scorm=2004', { learner_id: 'p18', learner_name: 'Петрова, Маша' });
    await page.frame.focus('#screen');
    await playScript(page, tower, {}, 'scorm2004-tower');
    const why = await holds(host, {
      'cmi.completion_status': 'completed', 'cmi.success_status': 'passed', 'cmi.score.scaled': '1', 'cmi.score.raw': '100',
    });
    if (why) problems.push(why);
    if ((await page.frame.inputValue('#pupil')) !== 'Петрова Маша') problems.push('the page does not name the pupil from cmi.learner_name');
    await host.evaluate(() => window.close());
    const time = await holds(host, { 'cmi.exit': 'suspend' });
    if (time) problems.push(`closed, ${time}`);
    const { 'cmi.session_time': spent } = await cmiOf(host, ['cmi.session_time']);
    if (!/^PT\d+H\d+M\d+\.\d{2}S$/.test(spent)) problems.push(`the session time is "${spent}"`);
    problems.push(...host.kitErrors);
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check("SCORM: what the platform keeps that is no session of this program is said so and left; the program starts afresh", async ({ context, base }) => {
    const problems = [];
    const start = replayShots('plusminus', 'shot start.png\n').shots['start.png'];
    const foreign = zlib.deflateRawSync(Buffer.from('# replay hanoi --seed 1\nkey 3\n')).toString('base64url');
    for (const [what, data, want] of [
      ['another program', foreign, 'Это работа из другой программы: hanoi.'],
      ['no packed session', 'hello, world', 'Работа, сохранённая на платформе, испорчена: программа начинается заново.'],
    ]) {
      const host = await platform(context, base);
      const page = await launch(host, '2004', 'plusminus.html?scorm=2004', { learner_id: 'p19', suspend_data: data });
      try {
        await page.frame.waitForFunction((w) => document.getElementById('message').textContent === w, want, { timeout: 5000 });
      } catch (e) {
        problems.push(`${what}: the page says "${await page.frame.textContent('#message')}"`);
      }
      await settle(page);
      const diff = differences(await canvasIndices(page), start);
      if (diff) problems.push(`${what}: ${diff} pixels differ from the program's start`);
      await host.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM 1.2: work longer than the platform keeps stays in the browser whole; the platform still gets its grade', async ({ context, base }) => {
    const problems = [];
    const host = await platform(context, base);
    const page = await launch(host, '1.2', 'plusminus.html?scorm=1.2', { core: { student_id: 'p21' } });
    await playScript(page, `${plus}wait 3500\n`, {}, 'scorm-long-short');
    const short = await cmiOf(host, ['cmi.suspend_data']);
    if (short['cmi.suspend_data'] === '') problems.push('a short session is not sent');
    // Pauses of every length between the pupil's inputs pack to far more than 4096 characters.
    await page.evaluate(() => {
      for (let i = 0; i < 3000; ++i) KitRecord.add('wait ' + Math.floor(Math.random() * 100000) + '\n');
    });
    await playScript(page, `${run}wait 1500\n`, {}, 'scorm-long');
    const why = await holds(host, { 'cmi.core.lesson_status': 'failed', 'cmi.core.score.raw': '0', 'cmi.suspend_data': '' });
    if (why) problems.push(why);
    const kept = await page.frame.evaluate(async () => (await KitKept.unpack(KitKept.kept())) === KitRecord.body());
    if (!kept) problems.push('the browser does not keep the whole session');
    if (host.kitRefusals.length) problems.push('the page takes the long session for a refusal');
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM: a reload inside the platform keeps the link: the page goes on with the work, the time and the grade', async ({ context, base }) => {
    const problems = [];
    for (const [version, e] of Object.entries(editions)) {
      const host = await platform(context, base);
      const startedAt = Date.now();
      const page = await launch(host, version, `plusminus.html?scorm=${version}`, e.learner(`p41-${version}`));
      await playScript(page, `${plus}${plus}wait 3500\n`, {}, `scorm-reload-${version}`);
      await settle(page);
      const before = await canvasIndices(page);
      const reloadedAt = Date.now();
      // As the page's own reloads do (a file opened, «Начать заново», a task's link), and F5.
      await page.frame.evaluate(() => {
        window.kitBefore = true;
        location.reload();
      });
      await page.frame.waitForFunction(() => !window.kitBefore && window.KitPage && KitPage.frames > 0, null, { timeout: 20000 });
      await settle(page);
      await sleep(500);
      const diff = differences(await canvasIndices(page), before);
      if (diff) problems.push(`${version}: reloaded, ${diff} pixels differ from the picture before`);
      // 3 + 3, then + 3 + 3 - 2: 10.
      await playScript(page, `${plus}${plus}${minus}${run}`, {}, `scorm-reload-${version}-solved`);
      const why = await holds(host, { [e.status]: 'passed', [e.raw]: '100' });
      if (why) problems.push(`${version}: solved after the reload, ${why}`);
      const { [e.time]: time } = await cmiOf(host, [e.time]);
      if (!(seconds(time) >= (reloadedAt - startedAt) / 1000 - 1)) problems.push(`${version}: the session time is "${time}", counted from the reload`);
      problems.push(...[...host.kitErrors, ...host.kitRefusals].map((x) => `${version}: ${x}`));
      await host.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM 1.2: closed within seconds of the last input, launched again by the platform in the same browser it goes on with that input', async ({ context, base }) => {
    const problems = [];
    const host = await platform(context, base);
    const learner = { core: { student_id: 'p42' } };
    const page = await launch(host, '1.2', 'plusminus.html?scorm=1.2', learner);
    await playScript(page, `${plus}wait 3500\n`, {}, 'scorm-close-sent');
    const { 'cmi.suspend_data': sent } = await cmiOf(host, ['cmi.suspend_data']);
    if (sent === '') problems.push('the first input is not sent');
    await playScript(page, plus, {}, 'scorm-close-last');
    const clicks = (body) => body.split('\n').filter((line) => line === 'down').length;
    const pressed = clicks(await page.evaluate(() => KitRecord.body()));
    await host.evaluate(() => window.close());
    const { 'cmi.suspend_data': kept } = await cmiOf(host, ['cmi.suspend_data']);
    // Else the close came too late to show anything.
    if (kept !== sent) problems.push('the platform has the last input before the close');
    await host.close();
    const again = await platform(context, base);
    const resumed = await launch(again, '1.2', 'plusminus.html?scorm=1.2', { core: { ...learner.core, entry: 'resume' }, suspend_data: kept });
    await settle(resumed);
    const resumedWith = clicks(await resumed.evaluate(() => KitRecord.body()));
    if (resumedWith !== pressed) problems.push(`launched again, the page goes on with ${resumedWith} clicks of ${pressed}`);
    problems.push(...again.kitErrors, ...again.kitRefusals);
    await again.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM: a pass the platform holds stays through a later visit that judges nothing', async ({ context, base }) => {
    const problems = [];
    const earned = {
      '1.2': { core: { student_id: 'p43', lesson_status: 'passed', score: { raw: '80' } } },
      '2004': { learner_id: 'p44', completion_status: 'completed', success_status: 'passed', score: { raw: '80' } },
    };
    for (const [version, e] of Object.entries(editions)) {
      const host = await platform(context, base);
      const page = await launch(host, version, `plusminus.html?scorm=${version}`, earned[version]);
      await playScript(page, `${plus}${plus}wait 3500\n`, {}, `scorm-earned-${version}`);
      await host.evaluate(() => window.close());
      const want = { [e.status]: 'passed', [e.raw]: '80', ...(version === '2004' ? { 'cmi.completion_status': 'completed' } : {}) };
      const why = await holds(host, want, 2000);
      if (why) problems.push(`${version}: ${why}`);
      await host.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM: a platform missing, refusing to start or to keep the work leaves a plain page that says so once', async ({ context, base }) => {
    const problems = [];
    for (const [version, broken] of [['1.2', 'missing'], ['2004', 'missing'], ['1.2', 'initialize'], ['1.2', 'suspend'], ['2004', 'suspend']]) {
      const label = `${version} ${broken}`;
      const host = await platform(context, base);
      const page = await launch(host, version, `plusminus.html?scorm=${version}`, { learner_id: 'p20' }, broken);
      await playScript(page, `${plus}${run}wait 500\n`, {}, `scorm-broken-${broken}`);
      try {
        await page.frame.waitForFunction((w) => document.getElementById('message').textContent === w, refusedText, { timeout: 5000 });
      } catch (e) {
        problems.push(`${label}: the page says "${await page.frame.textContent('#message')}"`);
      }
      // The work goes on in the browser as on any page.
      await playScript(page, `${plus}${run}wait 1500\n`, {}, `scorm-broken-${broken}-after`);
      const kept = await page.frame.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('executors-session-plusminus')).length);
      if (kept !== 1) problems.push(`${label}: the browser keeps ${kept} sessions`);
      if (host.kitRefusals.length !== 1) problems.push(`${label}: the page refused ${host.kitRefusals.length} times`);
      if (broken === 'suspend') {
        const status = await cmiOf(host, [version === '1.2' ? 'cmi.core.lesson_status' : 'cmi.completion_status']);
        if (Object.values(status)[0] !== 'incomplete') problems.push(`${label}: the run-time was told ${JSON.stringify(status)} after it refused`);
      }
      problems.push(...host.kitErrors.map((e) => `${label}: ${e}`));
      await page.frame.evaluate(() => localStorage.clear());
      await host.close();
    }
    // Opened directly, no word of a platform.
    const plain = await context.newPage();
    await plain.goto(`${base}plusminus.html`);
    await plain.waitForFunction(() => KitPage.frames > 0, null, { timeout: 20000 });
    await sleep(1000);
    if (await plain.isVisible('#message')) problems.push(`opened directly, the page says "${await plain.textContent('#message')}"`);
    const fetched = await plain.evaluate(() => performance.getEntriesByType('resource').map((r) => new URL(r.name).pathname));
    if (fetched.some((p) => p.endsWith('/scorm_api.js'))) problems.push('opened directly, the page fetches scorm_api.js');
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM: each package the build wrote, unzipped into a folder of its own, launches each of its items under a real run-time', async ({ context }) => {
    const problems = [];
    const zips = fs.readdirSync(packages).filter((name) => /^(flowtrace|hanoi|plusminus|gridpaint|penplot|all)-scorm(12|2004)\.zip$/.test(name));
    if (zips.length !== 12) problems.push(`the build wrote ${zips.length} packages: ${zips.join(', ')}`);
    for (const zip of zips) {
      const pack = await unpacked(path.join(packages, zip));
      if (pack.launches.length !== (zip.startsWith('all-') ? 5 : 1)) problems.push(`${zip}: ${pack.launches.length} items`);
      for (const href of pack.launches) {
        const label = `${zip} ${href}`;
        const version = new URL(href, 'http://x/').searchParams.get('scorm');
        const host = await platform(context, pack.base);
        const page = await launch(host, version, href, version === '1.2'
          ? { core: { student_id: 'p30', student_name: 'Сидоров, Коля' } } : { learner_id: 'p30', learner_name: 'Сидоров, Коля' });
        const why = await holds(host, { [version === '1.2' ? 'cmi.core.lesson_status' : 'cmi.completion_status']: 'incomplete' });
        if (why) problems.push(`${label}: ${why}`);
        if ((await page.frame.inputValue('#pupil')) !== 'Сидоров Коля') problems.push(`${label}: the page does not name the pupil`);
        problems.push(...host.kitErrors.map((e) => `${label}: ${e}`), ...host.kitRefusals.map((e) => `${label}: ${e}`));
        await host.close();
      }
      const missing = notHeld(pack);
      if (missing.length) problems.push(`${zip}: the page asked for what the package does not hold: ${missing.join(', ')}`);
      if (!pack.requests.has('scorm_api.js')) problems.push(`${zip}: the page never fetched scorm_api.js`);
      await pack.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('SCORM: a package with gridpaint\'s task 5 built in opens the task; a run that misses fails, the matching one passes with its score', async ({ context }) => {
    const problems = [];
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'scorm-task-'));
    builtIn(out, 'gridpaint', '--task', '5');
    const editions = {
      '1.2': { learner: { core: { student_id: 'p31', student_name: 'Орлова, Аня' } }, failed: { 'cmi.core.lesson_status': 'failed', 'cmi.core.score.raw': '0' },
        passed: { 'cmi.core.lesson_status': 'passed', 'cmi.core.score.raw': '100' } },
      '2004': { learner: { learner_id: 'p31', learner_name: 'Орлова, Аня' },
        failed: { 'cmi.completion_status': 'completed', 'cmi.success_status': 'failed', 'cmi.score.raw': '0' },
        passed: { 'cmi.success_status': 'passed', 'cmi.score.raw': '100', 'cmi.score.scaled': '1' } },
    };
    for (const [version, want] of Object.entries(editions)) {
      const label = `SCORM ${version}`;
      const pack = await unpacked(path.join(out, `gridpaint-task5-scorm${version.replace('.', '')}.zip`));
      const href = `gridpaint.html?scorm=${version}&task=5`;
      if (pack.launches.join() !== href) problems.push(`${label}: the package launches ${pack.launches.join(', ')}`);
      const host = await platform(context, pack.base);
      const page = await launch(host, version, href, want.learner);
      try {
        await page.frame.waitForFunction(() => document.querySelector('[data-task]').dataset.task === '5', null, { timeout: 10000 });
      } catch (e) {
        problems.push(`${label}: the target is not task 5: "${await page.frame.textContent('[data-task] b')}"`);
      }
      await page.frame.focus('#screen');
      // The column's five green squares, e9 to e13: one of them first, then all.
      await playScript(page, 'key e 9 F6 Right Enter\nwait 1500\n', {}, 'scorm-task5-one');
      const missed = await holds(host, want.failed);
      if (missed) problems.push(`${label}: after one square of five, ${missed}`);
      await playScript(page, 'key e 1 0 F6 Right e 1 1 F6 Right e 1 2 F6 Right e 1 3 F6 Right Enter\nwait 1500\n', {}, 'scorm-task5-all');
      const matched = await holds(host, want.passed);
      if (matched) problems.push(`${label}: after the whole column, ${matched}; the page says "${await page.frame.textContent('#task-notice')}"`);
      problems.push(...[...host.kitErrors, ...host.kitRefusals, ...notHeld(pack).map((name) => `not in the package: ${name}`)].map((e) => `${label}: ${e}`));
      await host.close();
      await pack.close();
    }
    fs.rmSync(out, { recursive: true, force: true });
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
