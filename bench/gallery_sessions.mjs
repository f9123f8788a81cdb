// A class's saved work for measuring the gallery: sessions of the five programs as pupils make
// them, each five minutes of their own time (its waits) by default, always the same for the same
// number. writeClass(dir, count, minutes) writes count of them, the five programs in turn.
import fs from 'node:fs';
import path from 'node:path';

// A small generator of its own, so that every run measures the same files.
function random(seed) {
  let s = seed >>> 0;
  return (n) => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s % n;
  };
}

// Each program's input, one pupil's line at a time: what a pupil does next, and how long it takes.
const pupils = {
  flowtrace: (r, step) => {
    const table = ['key Down Enter', 'type 1', 'key Right', 'type 3', 'key Down Left', 'type 2+1', 'key Esc',
      'key Down Enter', 'type 12', 'key Enter', 'key Up Up Up', 'key Enter'];
    return step === 0 ? 'key Down Down Enter' : table[(step - 1) % table.length];
  },
  hanoi: (r, step) => (step === 0 ? 'key 5' : `key ${1 + r(3)} ${1 + r(3)}`),
  // The pointer as a recording notes it: wherever the program read it changed, now and then a click.
  plusminus: (r, step) => (step % 9 === 8 ? 'down\nwait 90\nup' : `mouse ${200 + r(300)} ${60 + r(330)}`),
  gridpaint: (r, step) => `key ${'abcdefghijklmno'[r(15)]} ${1 + r(9)} F${5 + r(4)} Right`,
  penplot: (r, step) => (step % 40 === 39 ? 'key Enter' : `key ${'UDLRAB'[r(6)]} Right`),
};
const pauses = { flowtrace: [700, 2500], hanoi: [900, 3000], plusminus: [30, 160], gridpaint: [600, 2200], penplot: [400, 1800] };

export function session(program, number, minutes = 5) {
  const r = random(number * 7919 + program.length);
  const [least, most] = pauses[program];
  const lines = [`# replay ${program} --seed ${1000 + number}`];
  let time = 0;
  for (let step = 0; time < minutes * 60000; ++step) {
    const wait = least + r(most - least);
    time += wait;
    lines.push(`wait ${wait}`, pupils[program](r, step));
  }
  return lines.join('\n') + '\n';
}

export function writeClass(dir, count, minutes = 5) {
  fs.mkdirSync(dir, { recursive: true });
  const programs = Object.keys(pupils);
  const files = [];
  for (let i = 0; i < count; ++i) {
    const program = programs[i % programs.length];
    const file = path.join(dir, `pupil${i + 1}-${program}.replay`);
    fs.writeFileSync(file, session(program, i, minutes));
    files.push(file);
  }
  return files;
}
