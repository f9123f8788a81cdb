// The picture's size and sharpness on the page, and the pointer's mapping onto it.
import path from 'node:path';
import { openProgram, outDir, playScript, replayShots, settle, writePngRgba } from './harness.mjs';

export function register(check) {
  check('the picture is the largest 4:3 that fits beside the bar, centred: nearest neighbour at whole multiples, sharp otherwise', async ({ browser, base }) => {
    // viewport, device pixel ratio, address; the picture in CSS pixels, its whole multiple, sharp.
    // In each the bar fits beside the picture or above it.
    const cases = [
      [1366, 768, 1, '', 1024, 768, 2, true],
      [1920, 1080, 1, '', 1440, 1080, 3, true],
      [1280, 1040, 1, '', 1280, 960, 2, false],
      [1600, 900, 1, '', 1200, 900, 2, true],
      [1366, 768, 1, '&scale=integer', 640, 480, 1, false],
      [1920, 1080, 1, '&scale=integer', 1280, 960, 2, false],
      [640, 520, 2, '', 640, 480, 2, false],
      [1500, 1000, 2, '', 1332, 999, 5, true],
    ];
    const problems = [];
    for (const [vw, vh, dpr, query, w, h, k, sharp] of cases) {
      const context = await browser.newContext({ viewport: { width: vw, height: vh }, deviceScaleFactor: dpr });
      const page = await context.newPage();
      await page.goto(`${base}hanoi.html?seed=1${query}`);
      const r = await page.evaluate(() => {
        const b = KitPage.canvasRect(), c = document.getElementById('screen'), bar = document.getElementById('bar');
        const a = bar.getBoundingClientRect();
        // The room the bar leaves: under it, or left of it.
        const room = bar.classList.contains('top') ? { left: 0, top: a.bottom, width: innerWidth, height: innerHeight - a.bottom }
          : { left: 0, top: 0, width: a.left, height: innerHeight };
        return { w: b.width, h: b.height, left: b.left, top: b.top, cw: c.width, ch: c.height, scale: KitPage.scale(), room };
      });
      const name = `${vw}x${vh}@${dpr}${query}`;
      if (r.w !== w || r.h !== h) problems.push(`${name}: the picture is ${r.w}x${r.h}, not ${w}x${h}`);
      if (r.cw !== w * dpr || r.ch !== h * dpr) problems.push(`${name}: the canvas has ${r.cw}x${r.ch} pixels, not one a device pixel`);
      const centredIn = (a) => Math.abs(r.left - a.left - (a.width - w) / 2) <= 1 && Math.abs(r.top - a.top - (a.height - h) / 2) <= 1;
      if (!centredIn({ left: 0, top: 0, width: vw, height: vh }) && !centredIn(r.room)) problems.push(`${name}: not centred`);
      if (r.scale.k !== k || r.scale.sharp !== sharp) problems.push(`${name}: scaled ${JSON.stringify(r.scale)}, not ${k} ${sharp ? 'sharp' : 'whole'}`);
      await context.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check('a sharp picture is solid blocks of whole pixels with at most a blended edge, never a blur', async ({ browser, base }) => {
    const problems = [];
    for (const [vw, vh] of [[1366, 768], [1920, 1080]]) {
      const context = await browser.newContext({ viewport: { width: vw, height: vh } });
      const page = await openProgram(context, base, 'gridpaint');
      await settle(page);
      const r = await page.evaluate(() => {
        const f = KitPage.frame.getContext('2d').getImageData(0, 0, 640, 480).data;
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const { k } = KitPage.scale();
        const W = c.width, H = c.height, bigW = 640 * k, bigH = 480 * k;
        // The two texels of the whole multiple a linear sample at device pixel p takes from.
        const taps = (p, size, big) => {
          const u = (p + 0.5) * big / size - 0.5;
          const t = Math.max(0, Math.floor(u));
          return [Math.floor(t / k), Math.floor(Math.min(big - 1, t + 1) / k)];
        };
        let wrong = 0, first = null, centresWrong = 0;
        for (let y = 0; y < H; ++y) {
          const [ty1, ty2] = taps(y, H, bigH);
          for (let x = 0; x < W; ++x) {
            const [tx1, tx2] = taps(x, W, bigW);
            const o = (y * W + x) * 4;
            const sources = [[tx1, ty1], [tx2, ty1], [tx1, ty2], [tx2, ty2]].map(([sx, sy]) => (sy * 640 + sx) * 4);
            let ok = true;
            for (let ch = 0; ch < 3; ++ch) {
              const v = sources.map((s) => f[s + ch]);
              const lo = Math.min(...v), hi = Math.max(...v);
              if (tx1 === tx2 && ty1 === ty2 ? d[o + ch] !== lo : d[o + ch] < lo - 1 || d[o + ch] > hi + 1) ok = false;
            }
            if (!ok) {
              ++wrong;
              if (first === null) first = `${x},${y}`;
            }
          }
        }
        // Where the solid part of a block is at least a device pixel wide, every picture pixel
        // keeps its block's centre in its own colour.
        const s = W / 640;
        if ((k - 1) * s / k >= 1) {
          for (let sy = 0; sy < 480; ++sy) {
            for (let sx = 0; sx < 640; ++sx) {
              const o = (Math.floor((sy + 0.5) * s) * W + Math.floor((sx + 0.5) * s)) * 4, q = (sy * 640 + sx) * 4;
              if (d[o] !== f[q] || d[o + 1] !== f[q + 1] || d[o + 2] !== f[q + 2]) ++centresWrong;
            }
          }
        }
        let pixels = '';
        for (let i = 0; i < d.length; i += 8192) pixels += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
        return { W, H, k, wrong, first, centresWrong, pixels };
      });
      writePngRgba(path.join(outDir, `gridpaint-sharp-${vw}x${vh}.png`), r.W, r.H, Uint8Array.from(Buffer.from(r.pixels, 'latin1')));
      const name = `${vw}x${vh}`;
      if (r.wrong) problems.push(`${name}: ${r.wrong} device pixels are neither their block's colour nor a blend of two neighbours (first ${r.first})`);
      if (r.centresWrong) problems.push(`${name}: ${r.centresWrong} block centres are not their pixel's colour`);
      await context.close();
    }
    if (problems.length) throw new Error(problems.join('\n'));
  });

  check("the pointer hits the picture's own pixels at a sharp size (hanoi's peg 1 ends at x 210)", async ({ browser, base }) => {
    const script = 'key 3\nmouse 210 330\ndown\nup\nshot edge.png\nkey Backspace\nmouse 211 330\ndown\nup\nshot past.png\n';
    const expected = replayShots('hanoi', script);
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await openProgram(context, base, 'hanoi');
    const problems = await playScript(page, script, expected.shots, 'hanoi-sharp-pointer');
    await context.close();
    if (problems.length) throw new Error(problems.join('\n'));
  });
}
