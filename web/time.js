// The program's clock in the teacher's hand: the bar's buttons make it slower or faster (a
// quarter, a half, the whole or twice real time), pause it and, while paused, let it go on one
// step. The clock itself is the program's backend's (kit/platforms/web/web_backend.cpp); this passes
// the buttons on, shows the pause or the speed in the bar, and holds the backend's wait that a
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

  const time = {
    wake: null,    // the backend's wait for the program's time, ended by a change of the clock
    label: '',     // "пауза", "×¼", "×½", "×2", or empty at the normal speed
    paused: false,
    show: function (label, paused) {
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
    },
  };
  return time;
})();
