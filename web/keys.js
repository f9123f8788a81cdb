// The on-screen keys: for a tablet without a keyboard, a panel of large buttons with exactly the
// keys the program reads, each named as the program's own screens name it. A button gives its key
// to the program as the keyboard does (the same DOS codes), and carries the key's name in the
// replay script's syntax in data-key. The panel shows by itself on a touch screen until a keyboard
// is used, and the bar's button shows or hides it anywhere. Where it goes is the page's layout's
// (page.js): under the picture or beside it, whichever leaves the picture larger.
'use strict';

(function () {
  // [data-key, label] in groups, as each program reads them.
  const digits = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => [String(from + i), String(from + i)]);
  const letters = (text) => [...text].map((c) => [c, c]);
  const table = {
    hanoi: [
      digits(1, 7),
      [['Backspace', 'BackSpace'], ['F1', 'F1'], ['Esc', 'Esc']],
      [['д', 'Д'], ['н', 'Н']],
    ],
    gridpaint: [
      letters('abcdefghijklmno'),
      digits(0, 9),
      [['F5', 'F5', 'yellow'], ['F6', 'F6', 'green'], ['F7', 'F7', 'red'], ['F8', 'F8', 'blue']],
      [['Left', '←'], ['Right', '→'], ['Space', 'Пробел'], ['Enter', 'Enter'], ['Backspace', 'Backspace'],
        ['F1', 'F1'], ['Esc', 'Esc']],
    ],
    penplot: [
      [['u', 'U'], ['d', 'D'], ['l', 'L'], ['r', 'R'], ['a', 'A'], ['b', 'B']],
      [['Left', '←'], ['Right', '→'], ['Space', 'пробел'], ['Enter', 'ENTER'], ['Backspace', 'BACK SPACE'],
        ['Esc', 'ESC']],
    ],
    flowtrace: [
      digits(0, 9),
      letters('+-<=>'),
      letters('данет'),
      [['Left', '←'], ['Right', '→'], ['Up', '↑'], ['Down', '↓'], ['Enter', 'ENTER'], ['Backspace', 'BACKSPACE'],
        ['Esc', 'ESC'], ['F1', 'F1']],
    ],
    plusminus: [],  // the mouse alone
  };

  // The browser's names for the replay script's named keys; any other name is one character.
  const named = {
    Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Space: ' ', Left: 'ArrowLeft',
    Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
  };
  function press(name) {
    let init;
    if (/^F([1-9]|10)$/.test(name)) {
      init = { code: name, key: name };
    } else if (name === 'Space') {
      init = { code: 'Space', key: ' ' };
    } else if (named[name]) {
      init = { code: named[name], key: named[name] };
    } else {
      init = { code: '', key: name };  // a character, as the system's text input types it
    }
    window.dispatchEvent(new KeyboardEvent('keydown', Object.assign({ bubbles: true, cancelable: true }, init)));
    window.dispatchEvent(new KeyboardEvent('keyup', Object.assign({ bubbles: true, cancelable: true }, init)));
  }

  const groups = table[document.body.dataset.program] || [];
  const panel = document.getElementById('keys');
  const toggle = document.getElementById('keys-toggle');
  if (!panel || groups.length === 0) return;

  for (const group of groups) {
    const row = document.createElement('div');
    row.className = 'group';
    for (const [key, label, colour] of group) {
      const b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;  // the keyboard belongs to the program
      b.dataset.key = key;
      b.textContent = label;
      if (colour) b.classList.add(colour);
      // On press, as a key goes down; no focus, no made-up mouse events.
      b.addEventListener('pointerdown', function (e) {
        e.preventDefault();
        if (e.button === 0 && KitPage.exitCode === null) press(key);
      });
      row.appendChild(b);
    }
    panel.appendChild(row);
  }

  let keyboardUsed = false;
  try {
    keyboardUsed = localStorage.getItem('executors-keyboard') === '1';
  } catch (e) {
    // no storage: ask again on every visit
  }
  const touch = navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
  let chosen = false;  // the bar's button decides from then on

  function setShown(on) {
    panel.hidden = !on;
    toggle.setAttribute('aria-pressed', on ? 'true' : 'false');
    KitPage.layout();
  }

  toggle.hidden = false;
  toggle.addEventListener('click', function (e) {
    chosen = true;
    setShown(panel.hidden);
    e.currentTarget.blur();
  });
  window.addEventListener('keydown', function (e) {
    if (!e.isTrusted || keyboardUsed) return;
    keyboardUsed = true;
    try {
      localStorage.setItem('executors-keyboard', '1');
    } catch (err) {
      // no storage: nothing to remember
    }
    if (!chosen && !panel.hidden) setShown(false);
  }, true);
  setShown(touch && !keyboardUsed);
})();
