// How long the class's commands take: `replay gallery` and `replay results` on 30 saved sessions
// of five minutes each (bench/gallery_sessions.mjs), and then each of the heaviest sessions that
// are still within the bounds of an opened one, alone, to its row. A figure for docs/figures.md,
// not a test: run it on a quiet machine, on two cores as a school laptop has them:
//
//   cmake --build build && taskset -c 0,1 node bench/class_bench.mjs [COUNT] [MINUTES]
//
// KIT_REPLAY names another replay tool (by default build/tools/replay/replay); HEAVY=REGEX runs only
// the heavy sessions whose names it matches. The page's own gallery is measured by
// bench/gallery_bench.mjs.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { session, writeClass } from './gallery_sessions.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const replayTool = path.resolve(process.env.KIT_REPLAY || path.join(root, 'build', 'tools', 'replay', 'replay'));
const count = Number(process.argv[2] || 30);
const minutes = Number(process.argv[3] || 5);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'class-bench-'));

function repeat(line, times) {
  return Array(times).fill(line).join('\n');
}

// The most an opened session may hold, spent where a program works hardest: 20,000 keys or
// clicks, 500,000 lines, 12 hours of waits on a screen that redraws as it waits.
const heavy = {
  'gridpaint-20000-backspaces': 'gridpaint\n' + repeat('key Backspace', 20000),
  'penplot-20000-runs': 'penplot\n' + repeat('key D Right', 27) + '\n' + repeat('key Enter', 19919),
  'hanoi-20000-moves': 'hanoi\nkey 7\n' + repeat('key 1 2\nkey 2 1', 4999),
  'flowtrace-20000-new-tasks': 'flowtrace\nkey Down Down Enter\n' + repeat('key Enter', 19995),
  'plusminus-20000-runs': 'plusminus\nmouse 338 98\n' + repeat('down\nup', 3) + '\nmouse 255 420\n' + repeat('down\nup', 19997),
  'plusminus-500000-moves': 'plusminus\n' + repeat('mouse 100 100\nmouse 300 300', 249999),
  'flowtrace-12-hours-in-menu': 'flowtrace\nkey Down Down Enter\nwait 43199000',
  'hanoi-12-hours-in-game': 'hanoi\nkey 5\nwait 43199000',
  'plusminus-12-hours': 'plusminus\nwait 43199000',
  'hanoi-12-hours-at-the-prompt': 'hanoi\nwait 43199000',
  'flowtrace-12-hours-in-the-answer': 'flowtrace\nkey Down Down Enter\nkey Down Down Enter\nwait 43199000',
};
// A double lesson of steady work in each program, as the class's sessions are made (gridpaint's
// keys come faster: as many lines as an opened session may hold, 76 minutes).
for (const program of ['flowtrace', 'hanoi', 'plusminus', 'gridpaint', 'penplot']) {
  const lines = session(program, 1, 90).trimEnd().split('\n').slice(1, program === 'gridpaint' ? 6600 : undefined);
  heavy[`${program}-90-minutes`] = [program, ...lines].join('\n');
}

function timed(args) {
  const started = process.hrtime.bigint();
  const r = spawnSync(replayTool, args, { encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (r.status !== 0) throw new Error(`replay ${args[0]}: ${r.status} ${r.stderr}`);
  return seconds;
}

// A session past the bounds of an opened one (a generated one may be) is said so, not timed.
function refusal(file) {
  const r = spawnSync(replayTool, ['results', file, '--out', file + '.csv'], { encoding: 'utf8' });
  return r.status === 0 ? null : r.stderr.split('\n')[0];
}

const files = writeClass(dir, count, minutes);
const gallery = timed(['gallery', ...files, '--out', path.join(dir, 'class.html')]);
const results = timed(['results', ...files, '--out', path.join(dir, 'results.csv')]);
console.log(`${count} sessions of ${minutes} min, ${os.availableParallelism()} cores available`);
console.log(`replay gallery: ${gallery.toFixed(2)} s`);
console.log(`replay results: ${results.toFixed(2)} s`);

const only = process.env.HEAVY ? new RegExp(process.env.HEAVY) : null;
for (const [name, body] of Object.entries(heavy)) {
  if (only && !only.test(name)) continue;
  const [program, ...lines] = body.split('\n');
  const file = path.join(dir, `${name}.replay`);
  fs.writeFileSync(file, `# replay ${program} --seed 1\n${lines.join('\n')}\n`);
  const out = path.join(dir, `${name}.csv`);
  const refused = refusal(file);
  if (refused) {
    console.log(`${name}: ${refused}`);
    continue;
  }
  const seconds = timed(['results', file, '--out', out]);
  const row = fs.readFileSync(out, 'utf8').split('\r\n')[1];
  console.log(`${name}: ${seconds.toFixed(2)} s  ${row}`);
}
fs.rmSync(dir, { recursive: true, force: true });
