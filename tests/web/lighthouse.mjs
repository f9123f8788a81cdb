// node tests/web/lighthouse.mjs: Lighthouse's performance audit (its mobile profile: a mid-range
// phone, a slow 4G network simulated) of the index and of each program's page, served from the
// built site on 127.0.0.1 to the machine's chromium. Prints each page's score, its cumulative
// layout shift and its first contentful paint; exits non-zero when a program page scores under
// 0.95 or shifts by 0.1 or more.
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { chromiumArgs, findChromium, serve, site } from './harness.mjs';

const pages = ['index', 'flowtrace', 'hanoi', 'plusminus', 'gridpaint', 'penplot'];
const { base, close } = await serve(site);
const chrome = await chromeLauncher.launch({
  chromePath: findChromium(),
  chromeFlags: ['--headless=new', '--no-sandbox', ...chromiumArgs],
});
let failed = false;
try {
  for (const name of pages) {
    const result = await lighthouse(`${base}${name}.html`, { port: chrome.port, onlyCategories: ['performance'], logLevel: 'error' });
    const lhr = result.lhr;
    const audit = (id) => lhr.audits[id].numericValue;
    const score = lhr.categories.performance.score;
    const cls = audit('cumulative-layout-shift');
    console.log(`${name.padEnd(10)} performance ${score.toFixed(2)}  CLS ${cls.toFixed(3)}  FCP ${(audit('first-contentful-paint') / 1000).toFixed(1)} s  ` +
      `LCP ${(audit('largest-contentful-paint') / 1000).toFixed(1)} s  TBT ${audit('total-blocking-time').toFixed(0)} ms`);
    if (name !== 'index' && (score < 0.95 || cls >= 0.1)) failed = true;
  }
} finally {
  await chrome.kill();
  await close();
}
process.exit(failed ? 1 : 0);
