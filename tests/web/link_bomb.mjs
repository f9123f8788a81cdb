// A crafted link: 2 million characters that inflate to 1.5 GiB of zeros. The program's page and
// the class's links box refuse it within a second and without taking memory for it; a link longer
// than any session can pack to is refused before anything is inflated.
import zlib from 'node:zlib';
import { openProgram, sleep } from './harness.mjs';

// 1 MiB of zeros, flushed whole so that it stands alone, given again and again, then a last block.
function bomb(mebibytes) {
  const part = zlib.deflateRawSync(Buffer.alloc(1 << 20), { level: 9, finishFlush: zlib.constants.Z_FULL_FLUSH });
  const parts = new Array(mebibytes).fill(part);
  parts.push(zlib.deflateRawSync(Buffer.alloc(0)));
  return Buffer.concat(parts).toString('base64url');
}

const damaged = 'Ссылка испорчена или обрезана, открыть работу по ней нельзя.';

// Runs act and waits until done(arg) holds in page; gives how long that took and the most of the
// page's JavaScript heap meanwhile, in MB.
async function measured(page, act, done, arg = null) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const heap = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'JSHeapUsedSize').value / 1e6;
  };
  let most = await heap(), finished = false;
  const watching = (async () => {
    while (!finished) {
      most = Math.max(most, await heap());
      await sleep(20);
    }
  })();
  const from = Date.now();
  await act();
  try {
    await page.waitForFunction(done, arg, { timeout: 15000, polling: 20 });
  } catch (e) {
    // the time tells
  }
  const took = Date.now() - from;
  finished = true;
  await watching;
  most = Math.max(most, await heap());
  await cdp.detach();
  return { took, most };
}

export function register(check) {
  check('a link that inflates to 1.5 GiB is refused within a second and small, on a program page and in class.html', async ({ context, base }) => {
    const payload = bomb(1536);
    const problems = [];
    const within = (label, { took, most }) => {
      if (took > 1000) problems.push(`${label}: refused after ${took} ms`);
      if (most > 100) problems.push(`${label}: the page's heap reached ${most.toFixed(0)} MB`);
    };

    const page = await openProgram(context, base, 'penplot');
    const said = await measured(page, () => page.evaluate((p) => { location.hash = '#session=' + p; }, payload), (d) => {
      const m = document.getElementById('message');
      return m && !m.hidden && m.textContent === d;
    }, damaged);
    within(`penplot.html (${payload.length} characters)`, said);
    if ((await page.textContent('#message')) !== damaged) problems.push(`penplot.html says "${await page.textContent('#message')}"`);
    problems.push(...page.kitErrors);
    await page.close();

    const gallery = await context.newPage();
    await gallery.goto(`${base}class.html`);
    const cards = (n) => document.querySelectorAll('#cards figure.card[data-refused]').length === n;
    within('class.html', await measured(gallery, async () => {
      await gallery.fill('#links', `${base}penplot.html#session=${payload}`);
      await gallery.click('#add-links');
    }, cards, 1));
    // Longer than any session packs to (22.4 million characters): refused before it is decoded.
    within('class.html, a link longer than any session', await measured(gallery, () => gallery.evaluate(() => {
      document.getElementById('links').value = 'penplot.html#session=' + 'A'.repeat(22400000);
      document.getElementById('add-links').click();
    }), cards, 2));
    const refused = await gallery.evaluate(() => Array.from(document.querySelectorAll('#cards figure.card'), (c) => c.dataset.refused));
    if (refused.join('|') !== `${damaged}|${damaged}`) problems.push(`class.html's cards: ${JSON.stringify(refused)}`);
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
