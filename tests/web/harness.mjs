// What the browser checks stand on: a static server for the built pages, headless Chromium, the
// native replay tool for the expected pictures, PNG reading and writing, and one replay script
// played into a page the way the headless runner plays it into a program.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const site = path.resolve(process.env.KIT_WEB_SITE || path.join(root, 'build-web', 'site'));
export const replayTool = path.resolve(process.env.KIT_REPLAY || path.join(root, 'build-web-native', 'tools', 'replay', 'replay'));
export const outDir = path.resolve(process.env.KIT_WEB_OUT || path.join(root, 'build-web', 'e2e'));

export const W = 640, H = 480;
export const palette = [
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
];
const indexOfRgb = new Map(palette.map((rgb, i) => [rgb, i]));

// ---- static server -------------------------------------------------------------------------

const mime = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json',
};

// Serves dir on a free port of 127.0.0.1. faults maps a file's path ("programs.wasm") to what goes
// wrong with it: "network" (the connection drops), "http" (a server error), "truncated" (half the
// file) or "corrupt" (the file with its bytes scrambled). close() stops the server and drops every
// open connection, as a network that has gone away. requests counts the requests for each path.
export function serve(dir, { port = 0, gzip = false } = {}) {
  const faults = new Map();
  const requests = new Map();
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    requests.set(name, (requests.get(name) || 0) + 1);
    const file = path.join(dir, path.normalize(name));
    const fault = faults.get(name);
    if (fault === 'network') {
      req.socket.destroy();
      return;
    }
    if (fault === 'http') {
      res.writeHead(500).end('server error');
      return;
    }
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const headers = { 'Content-Type': mime[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (fault === 'truncated' || fault === 'corrupt') {
      let bytes = fs.readFileSync(file);
      if (fault === 'truncated') bytes = bytes.subarray(0, bytes.length >> 1);
      else bytes = Buffer.from(bytes.map((b, i) => (i >= 8 ? b ^ 0x5A : b)));
      res.writeHead(200, headers).end(bytes);
      return;
    }
    // gzip: as a school's server set up as web/README.md says, a file's .gz copy in its place.
    if (gzip && fs.existsSync(`${file}.gz`) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
      fs.createReadStream(`${file}.gz`).pipe(res);
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  const close = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const socket of sockets) socket.destroy();
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve({ server, base: `http://127.0.0.1:${server.address().port}/`, faults, requests, close }));
  });
}

// ---- browser -------------------------------------------------------------------------------

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  return null;
}

// The machine has no network beyond loopback: nothing in the browser may try to reach out.
export const chromiumArgs = [
  '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
  '--disable-sync', '--disable-extensions', '--no-first-run', '--no-default-browser-check',
  '--disable-domain-reliability', '--disable-client-side-phishing-detection', '--metrics-recording-only',
  '--disable-breakpad', '--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication',
  '--autoplay-policy=no-user-gesture-required', '--disable-gpu',
];

// ---- PNG -----------------------------------------------------------------------------------

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A PNG as palette indices; any colour outside the palette is an error.
export function readPngIndices(file) {
  const buf = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, depth = 0, type = 0, plte = null;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); depth = data[8]; type = data[9];
      if (data[12] !== 0) throw new Error(`${file}: interlaced PNG`);
    } else if (kind === 'PLTE') {
      plte = data;
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  const bitsPerPixel = channels * depth;
  const bpp = Math.max(1, bitsPerPixel >> 3);
  const stride = Math.ceil(width * bitsPerPixel / 8);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? rows[y * stride + x - bpp] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? rows[(y - 1) * stride + x - bpp] : 0;
      const v = line[x];
      rows[y * stride + x] = (filter === 0 ? v : filter === 1 ? v + a : filter === 2 ? v + b
        : filter === 3 ? v + ((a + b) >> 1) : v + paeth(a, b, c)) & 255;
    }
  }
  const out = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      let rgb;
      if (type === 3) {
        const bit = x * depth, byte = rows[y * stride + (bit >> 3)];
        const i = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        rgb = (plte[i * 3] << 16) | (plte[i * 3 + 1] << 8) | plte[i * 3 + 2];
      } else if (type === 2 || type === 6) {
        const o = y * stride + x * channels;
        rgb = (rows[o] << 16) | (rows[o + 1] << 8) | rows[o + 2];
      } else {
        throw new Error(`${file}: PNG colour type ${type} not read here`);
      }
      const index = indexOfRgb.get(rgb);
      if (index === undefined) throw new Error(`${file}: colour ${rgb.toString(16)} at ${x},${y} is not in the palette`);
      out[y * width + x] = index;
    }
  }
  return { width, height, pixels: out };
}

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xEDB88320 & -(c & 1));
  }
  return ~c >>> 0;
}

// A PNG of width x height from rows of bytes (colour type 3 with a palette, or 6 for RGBA).
function writePng(file, width, height, type, rowBytes, rows, plte) {
  const chunk = (kind, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(kind, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0); ihdr.writeUInt32BE(height, 4); ihdr[8] = 8; ihdr[9] = type;
  const raw = Buffer.alloc((rowBytes + 1) * height);
  for (let y = 0; y < height; ++y) raw.set(rows.subarray(y * rowBytes, (y + 1) * rowBytes), y * (rowBytes + 1) + 1);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    ...(plte ? [chunk('PLTE', plte)] : []), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}

export function writePngIndices(file, pixels) {
  const plte = Buffer.alloc(48);
  palette.forEach((rgb, i) => { plte[i * 3] = rgb >> 16; plte[i * 3 + 1] = (rgb >> 8) & 255; plte[i * 3 + 2] = rgb & 255; });
  writePng(file, W, H, 3, W, pixels, plte);
}

// A picture of the page's own canvas, in its colours.
export function writePngRgba(file, width, height, rgba) {
  writePng(file, width, height, 6, width * 4, rgba, null);
}

// A page's picture that is not the one expected, kept to be looked at: name.png the expected and
// name-actual.png the page's, side by side in outDir. Gives the words for the failure message.
export function keepPictures(name, got, want) {
  const actual = path.join(outDir, `${name}-actual.png`);
  writePngIndices(path.join(outDir, `${name}.png`), want);
  writePngIndices(actual, got);
  return `the page's picture is ${actual}, beside the one expected, ${name}.png`;
}

// ---- the replay tool -----------------------------------------------------------------------

// Runs the headless runner on script; gives the pictures of its shots by name and its exit status.
export function replayShots(program, script, { seed = 1 } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `web-e2e-${program}-`));
  fs.writeFileSync(path.join(dir, 'script.replay'), script);
  const r = spawnSync(replayTool, [program, 'script.replay', '--seed', String(seed)], { cwd: dir, encoding: 'utf8' });
  if (r.error) throw r.error;
  const shots = {};
  for (const name of fs.readdirSync(dir)) {
    if (name.endsWith('.png')) shots[name] = readPngIndices(path.join(dir, name)).pixels;
  }
  fs.rmSync(dir, { recursive: true, force: true });
  return { status: r.status, stderr: r.stderr, shots };
}

// ---- a page with a program -----------------------------------------------------------------

// A page that finds the work of an earlier page of the same program in its storage asks whether to
// go on with it; offer names the answer (by default a fresh start; none: the question is left
// open). hash is the link's fragment.
export async function openProgram(context, base, program, { seed = 1, query = '', hash = '', offer = 'Начать заново' } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${base}${program}.html?seed=${seed}${query}${hash}`);
  page.kitErrors = errors;
  await started(page, offer);
  return page;
}

// Waits for a page just loaded to start its program, answering its offer to go on with the work
// it keeps as offer says (none: the question is left open).
export async function started(page, offer = 'Начать заново') {
  await page.waitForFunction(() => (window.KitPage && (KitPage.frames > 0 || KitPage.exitCode !== null)) ||
    document.getElementById('offer') !== null, null, { timeout: 20000 });
  if (await page.$('#offer')) {
    if (!offer) return;
    await page.click(`#offer button:text-is("${offer}")`);
  }
  await page.waitForFunction(() => KitPage.frames > 0 || KitPage.exitCode !== null, null, { timeout: 20000 });
}

// The canvas as palette indices (255 for a colour outside the palette), read in the page so that
// only one byte a pixel crosses over.
export async function canvasIndices(page) {
  const text = await page.evaluate((pal) => {
    const c = KitPage.frame;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const lookup = new Map(pal.map((rgb, i) => [rgb, i]));
    const out = new Uint8Array(d.length / 4);
    for (let i = 0; i < out.length; ++i) {
      const index = lookup.get((d[i * 4] << 16) | (d[i * 4 + 1] << 8) | d[i * 4 + 2]);
      out[i] = index === undefined ? 255 : index;
    }
    let s = '';
    for (let i = 0; i < out.length; i += 8192) s += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
    return s;
  }, palette);
  return Uint8Array.from(Buffer.from(text, 'latin1'));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The browser's counterpart of the runner's "waiting for input with nothing left to take": the
// program sits in its input wait and the picture has not changed for a while.
export async function settle(page, { quietMs = 250, timeoutMs = 15000 } = {}) {
  const start = Date.now();
  let lastFrames = -1, quietSince = Date.now();
  while (Date.now() - start < timeoutMs) {
    const s = await page.evaluate(() => ({
      waiting: KitPage.wake !== null && KitPage.waitKind !== 'clock', frames: KitPage.frames, ended: KitPage.exitCode !== null,
    }));
    if (s.ended) return true;
    if (!s.waiting || s.frames !== lastFrames) {
      quietSince = Date.now();
      lastFrames = s.frames;
    } else if (Date.now() - quietSince >= quietMs) {
      return true;
    }
    await sleep(20);
  }
  return false;
}

const keyNames = {
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Space: 'Space', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDn: 'PageDown', Insert: 'Insert', Delete: 'Delete',
};
function browserKey(name) {
  if (keyNames[name]) return keyNames[name];
  if (/^F([1-9]|10)$/.test(name)) return name;
  if ([...name].length === 1 && name.charCodeAt(0) < 128) return name;
  throw new Error(`key ${name} cannot be typed on a browser's keyboard here`);
}

async function screenPoint(page, x, y) {
  const r = await page.evaluate(() => { const b = KitPage.canvasRect(); return { left: b.left, top: b.top, width: b.width, height: b.height }; });
  return [r.left + (x + 0.5) * r.width / W, r.top + (y + 0.5) * r.height / H];
}

// A finger on the page's canvas, through the browser's own touch input.
async function fingers(page) {
  if (!page.kitTouch) {
    const cdp = await page.context().newCDPSession(page);
    let at = [0, 0], down = false;
    page.kitTouch = {
      move: async (x, y) => {
        at = [x, y];
        if (down) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
      },
      down: async () => {
        down = true;
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at[0], y: at[1] }] });
      },
      up: async () => {
        down = false;
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      },
    };
  }
  return page.kitTouch;
}

// Taps the on-screen key of that name (a finger where the context has touch, else the mouse).
export async function tapKey(page, name) {
  const selector = `#keys button[data-key="${name}"]`;
  if (page.kitHasTouch === undefined) page.kitHasTouch = await page.evaluate(() => navigator.maxTouchPoints > 0);
  if (page.kitHasTouch) await page.tap(selector);
  else await page.click(selector);
}

// Plays script into the page as the runner plays it into the program; at each shot the canvas is
// compared with the runner's picture of the same name. Gives a list of mismatches in words.
// pointer "touch" plays the pointer lines with a finger; keys "screen" presses the on-screen keys.
export async function playScript(page, script, expected, label, { pointer = 'mouse', keys = 'keyboard' } = {}) {
  const problems = [];
  const finger = pointer === 'touch' ? await fingers(page) : null;
  let afterWait = false, previous = '';
  for (const rawLine of script.split('\n')) {
    const line = rawLine.replace(/#.*$/, '').trim();
    if (!line) continue;
    const [cmd, ...args] = line.split(/\s+/);
    const isInput = ['key', 'type', 'mouse', 'down', 'up'].includes(cmd);
    // Down then up is a click: the runner lets the program see the press before the release, and
    // the backend keeps an unread press for one reading, so the release follows at once as a
    // person's click does (waiting would hold the button down through the program's next pass).
    const click = cmd === 'up' && previous === 'down';
    // A picture that never rests (a prompt changing colour) holds input back for a while only.
    if (isInput && !afterWait && !click) await settle(page, { timeoutMs: 3000 });
    afterWait = false;
    previous = cmd;
    if (cmd === 'key' && keys === 'screen') {
      for (const k of args) await tapKey(page, k);
    } else if (cmd === 'key') {
      for (const k of args) await page.keyboard.press(browserKey(k));
    } else if (cmd === 'type' && keys === 'screen') {
      for (const k of line.slice(4).trimStart()) await tapKey(page, k === ' ' ? 'Space' : k);
    } else if (cmd === 'type') {
      await page.keyboard.type(line.slice(4).trimStart());
    } else if (cmd === 'mouse') {
      const [px, py] = await screenPoint(page, Number(args[0]), Number(args[1]));
      await (finger ? finger.move(px, py) : page.mouse.move(px, py));
    } else if (cmd === 'down') {
      await (finger ? finger.down() : page.mouse.down());
    } else if (cmd === 'up') {
      await (finger ? finger.up() : page.mouse.up());
    } else if (cmd === 'wait') {
      await sleep(Number(args[0]));
      afterWait = true;
    } else if (cmd === 'shot') {
      if (!(await settle(page))) problems.push(`${label}: ${args[0]}: the picture never came to rest`);
      const got = await canvasIndices(page);
      const want = expected[args[0]];
      writePngIndices(path.join(outDir, `${label}-${args[0]}`), got);
      if (!want) {
        problems.push(`${label}: the runner made no ${args[0]}`);
        continue;
      }
      let diff = 0, first = null;
      for (let i = 0; i < got.length; ++i) {
        if (got[i] !== want[i]) {
          if (first === null) first = `${i % W},${Math.floor(i / W)} is ${got[i]}, the runner has ${want[i]}`;
          ++diff;
        }
      }
      if (diff) {
        problems.push(`${label}: ${args[0]}: ${diff} pixels differ from the runner's picture (first: ${first}); ` +
          keepPictures(`${label}-${args[0].replace(/\.png$/, '')}`, got, want));
      }
    } else {
      throw new Error(`${label}: script command ${cmd} is not played in a browser`);
    }
  }
  return problems;
}

export { sleep, execFileSync };
