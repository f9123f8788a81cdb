// The program's clock in the teacher's hand: the bar's buttons make it slower or faster (a
// quarter, a half, the whole or twice real time), pause it and, while paused, let it go on one
// step. The clock itself is the program's backend's (kit/platforms/web/web_backend.cpp); this passes
// the buttons on, shows the pause or the speed in the bar, and keeps the backend's wait, which a
// change of the clock ends. The Pause key does what the button does.
'use strict';

var KitTime = (function () {
  const controls = { slower: 0, faster: 1, pause: 2, step: 3 };
  const state = document.getElementById('time-state');
  const pauseButton = document.getElementById('time-pause');

  function send(name) {
    if (typeof Module === 'undefined' || typeof Module._kit_web_time !== 'function') return;
    Module._kit_web_time(controls[name]);
  }

  for (const button of document.querySelectorAll('#bar [data-time]')) {
    button.addEventListener('click', function (e) {
      send(button.dataset.time);
      e.currentTarget.blur();  // Enter and Space belong to the program, not to the button
    });
  }
  window.addEventListener('keydown', function (e) {
    if (e.code !== 'Pause') return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) send('pause');
  }, true);

  let wake = null;  // ends the backend's wait for the program's time

  const time = {
    label: '',     // "пауза", "×¼", "×½", "×2", or empty at the normal speed
    paused: false,
    // The backend waits for the program's time: ms (below 0: for ever), or until the clock changes.
    wait: function (ms) {
      return new Promise(function (resolve) {
        const timer = ms >= 0 ? setTimeout(finish, ms) : 0;
        function finish() {
          if (wake !== finish) return;
          wake = null;
          clearTimeout(timer);
          resolve();
        }
        wake = finish;
      });
    },
    // The backend's clock has changed: the bar shows it, and a wait counts again.
    changed: function (label, paused) {
      time.label = label;
      time.paused = paused;
      if (state) {
        state.textContent = label;
        state.hidden = label === '';
      }
      if (pauseButton) {
        pauseButton.setAttribute('aria-pressed', String(paused));
        pauseButton.textContent = paused ? 'Дальше' : 'Пауза';
      }
      if (wake) wake();
    },
  };
  return time;
})();
