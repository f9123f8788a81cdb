// «Ч/Б» on paper: black paper prints white, white lines black, and any two colours the programs
// draw side by side print as greys at least 24 levels of 255 apart. The pairs come from the
// programs' own pictures (the headless runner's, of the screens a class prints), so a picture
// that brings two colours together in a new way is checked too. Needs no browser; prints what it
// found and exits non-zero when two such colours print too much alike.
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { replayShots, root, W, H } from './harness.mjs';

const margin = 24;
// Pixels this close along a row or a column are seen side by side: some 2 mm of a picture
// printed six to a page, which takes in a box and the text in it, a cell and the next one across
// the grid's line, a disc and the one under it.
const near = 16;

const context = {};
vm.runInNewContext(fs.readFileSync(path.join(root, 'web', 'palette.js'), 'utf8'), context);
const ink = context.KitPalette.ink;

const screens = (program) => fs.readFileSync(path.join(root, 'docs', 'screens', `${program}.replay`), 'utf8');
const hanoiThree = ['1 3', '1 2', '3 2', '1 3', '2 1', '2 3', '1 3'].map((m) => `key ${m}\nwait 500\n`).join('');
const gridpaintAll = [1, 2].map((row) => 'abcdefgh'.split('').map((c, i) => `key ${c} ${row} ${['F5', 'F6', 'F7', 'F8'][i % 4]} Right\n`).join('')).join('');
const flowtraceTask = (mode) => `${mode}key Enter\nwait 500\nshot mode.png\nkey Enter\nwait 500\nshot menu.png\n` +
  'key Down Enter\nwait 500\nshot table.png\ntype 12\nkey Right\ntype 5\nkey Esc\nkey Down Enter\nwait 300\n' +
  'type 99\nkey Enter\nwait 3000\nshot answered.png\nkey F1\nwait 300\nshot help.png\n';
const help = 'shot start.png\nkey F1\nwait 500\nshot help.png\nkey Esc\nwait 300\nshot back.png\n';

// Every program's screens: as it opens, its help, the README's picture, and the states its
// colours meet in (seven discs, a solved tower; all four paints in the grid and the table; a
// full vessel; a long drawing; each kind of flowchart, traced and answered).
const pictures = [
  ...['flowtrace', 'hanoi', 'plusminus', 'gridpaint', 'penplot'].flatMap((p) => [[p, help], [p, `${screens(p)}\nshot end.png\n`]]),
  ['hanoi', 'key 7\nwait 300\nshot seven.png\nkey 1 2\nwait 500\nkey 1 3\nwait 500\nshot two.png\nkey 1\nshot half.png\n'],
  ['hanoi', `key 3\n${hanoiThree}wait 2000\nshot solved.png\n`],
  ['hanoi', 'key 4\nkey 1 1\nwait 500\nshot same.png\nkey 2 1\nwait 500\nshot wrong.png\n'],
  ['gridpaint', `${gridpaintAll}shot typed.png\nkey Enter\nwait 3000\nshot run.png\n`],
  ['plusminus', 'mouse 338 98\ndown\nup\ndown\nup\ndown\nup\ndown\nup\nshot four.png\nmouse 255 420\ndown\nup\nwait 3000\nshot over.png\n'],
  ['penplot', `key D Right D Right R Right R Right U Right U Right L Right L Right A Right${' R Right'.repeat(16)}\nshot typed.png\nkey Enter\nwait 5000\nshot run.png\n`],
  ...['', 'key Down\n', 'key Down Down\n'].map((mode) => ['flowtrace', flowtraceTask(mode)]),
];

// Colours that stand for different things wherever they are in the picture: hanoi's discs (disc
// d in colour d) and gridpaint's four paints, whose legend names them by key.
const codes = [[1, 2, 3, 4, 5, 6, 7], [14, 2, 4, 1]];

const pairs = new Map();  // "a-b" (a < b) -> where it was seen first
function add(a, b, where) {
  const key = `${Math.min(a, b)}-${Math.max(a, b)}`;
  if (a !== b && !pairs.has(key)) pairs.set(key, where);
}
for (const [program, script] of pictures) {
  const { status, stderr, shots } = replayShots(program, script, { seed: 3 });
  if (status === 2 || Object.keys(shots).length === 0) throw new Error(`${program}: the runner refused the script: ${stderr}`);
  for (const [shot, pixels] of Object.entries(shots)) {
    const seen = new Uint8Array(256);  // a * 16 + b
    for (let y = 0; y < H; ++y) {
      for (let x = 0; x < W; ++x) {
        const at = y * W + x, a = pixels[at] * 16;
        for (let d = 1; d <= near; ++d) {
          if (x + d < W) seen[a + pixels[at + d]] = 1;
          if (y + d < H) seen[a + pixels[at + d * W]] = 1;
        }
      }
    }
    seen.forEach((s, ab) => { if (s) add(ab >> 4, ab & 15, `${program} ${shot}`); });
  }
}
for (const group of codes) {
  for (const a of group) for (const b of group) if (a < b) add(a, b, 'named colours');
}

const problems = [];
if (ink[0] !== 255 || ink[15] !== 0) problems.push(`black prints ${ink[0]} and white ${ink[15]}, not 255 and 0`);
for (const [key, where] of pairs) {
  const [a, b] = key.split('-').map(Number);
  if (Math.abs(ink[a] - ink[b]) < margin) problems.push(`colours ${a} and ${b} (${where}) print as ${ink[a]} and ${ink[b]}`);
}
console.log(`ink on white: ${pairs.size} pairs of colours side by side in ${pictures.length} sessions`);
if (problems.length) {
  console.log(problems.join('\n'));
  process.exit(1);
}
console.log(`each pair at least ${margin} levels apart`);
