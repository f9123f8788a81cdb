// The programs' menus that poll while they wait, each reached and left to rest: what the browser
// checks hold to drawing nothing, and what tests/web/main_thread.mjs measures.
import { openProgram, playScript, settle, sleep } from './harness.mjs';

// program, script to the menu, the menu in words; hanoi's disc prompt changes colour every 50 ms.
export const pollingMenus = [
  ['flowtrace', '', 'the mode dialog'], ['flowtrace', 'key Enter\n', 'the main menu'],
  ['flowtrace', 'key Enter\nkey Down Enter\n', 'the trace table'], ['hanoi', '', 'the disc prompt'], ['hanoi', 'key 3\n', 'the game'],
  ['plusminus', '', 'the program'],
];

export const blinks = (program, script) => program === 'hanoi' && script === '';

// A page of program at the menu the script leads to, past the short waits that follow input.
export async function atRest(context, base, program, script) {
  const page = await openProgram(context, base, program);
  await playScript(page, script, {}, `${program}-idle`);
  if (!blinks(program, script)) await settle(page);
  await sleep(600);
  return page;
}
