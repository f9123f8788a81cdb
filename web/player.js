// The player over the gallery: one pupil's session played again on the gallery's module
// (kit/platforms/web/web_gallery.cpp), opened paused at the program's first picture with no
// input given. "Шаг" runs on to the next input line and stops there, "Назад" goes back to the
// one before (both by playing that many input lines from the start at full speed, so the picture
// is the replay tool's picture of those lines); "Смотреть" plays at 1x, 2x, 4x or 8x the pupil's
// pace from where the player stands, and the position bar takes it to any time. Esc or "Закрыть"
// returns to the gallery.
'use strict';

var KitPlayer = (function () {
  const box = document.getElementById('player');
  const canvas = box.querySelector('canvas[data-frame]');
  const ctx = canvas.getContext('2d', { alpha: false });
  const image = ctx.createImageData(640, 480);
  const position = document.getElementById('player-position');
  const speeds = [1, 2, 4, 8];
  const control = function (name) { return box.querySelector('[data-control="' + name + '"]'); };

  let loaded = null;
  let inputs = [];  // the session's input lines as the player names them
  let lastMs = 0;  // the program's time at the session's last picture
  // Where the player stands: the picture shown is the program's at now, with given input lines.
  const state = { now: 0, given: 0, playing: false, speed: 0, ended: false };
  let run = null;  // the play of the module now running: { fastUntil, stop, clock, reached, done }
  let chain = Promise.resolve();
  let wakers = [];
  let opener = null;

  function changed() { return new Promise(function (resolve) { wakers.push(resolve); }); }
  function poke() {
    const w = wakers;
    wakers = [];
    w.forEach(function (f) { f(); });
  }
  function sleep(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }
  let breath = 0;
  // A play at full speed lets the page answer every few hundredths of a second.
  async function breathe() {
    if (performance.now() - breath < 30) return;
    await sleep(0);
    breath = performance.now();
  }

  function clock(ms) {
    const s = Math.floor(ms / 1000);
    return String(Math.floor(s / 60)).padStart(2, '0') + ':' + String(s % 60).padStart(2, '0');
  }

  function showState() {
    position.max = String(Math.max(lastMs, state.now, 1));
    if (document.activeElement !== position) position.value = String(state.now);
    document.getElementById('player-time').textContent = clock(state.now) + ' / ' + clock(Math.max(lastMs, state.now));
    document.getElementById('player-step').textContent = 'шаг ' + state.given + ' из ' + inputs.length;
    document.getElementById('player-input').textContent = state.given > 0 ? inputs[state.given - 1] : '';
    control('play').hidden = state.playing;
    control('pause').hidden = !state.playing;
    control('speed').textContent = speeds[state.speed] + '×';
    control('back').disabled = state.given === 0;
    control('step').disabled = state.given >= inputs.length;
  }

  function show(now, given, screen) {
    KitPalette.paint(screen, image.data);
    ctx.putImageData(image, 0, 0);
    state.now = now;
    state.given = given;
    showState();
  }

  // The host of the module on this page: it asks how far it may play.
  window.KitGalleryHost = {
    limit: async function (now, given, screen) {
      const r = run;
      if (r.stop) return -1;
      if (now < r.fastUntil) {
        await breathe();
        return r.stop ? -1 : Math.min(r.fastUntil, now + 5000);
      }
      if (!r.reached) {
        r.reached = true;  // where the play was asked to go: shown at once
        show(now, given, screen);
        r.arrived();
      } else {
        // Shown once the pupil's time, at the speed chosen, has come to it.
        for (;;) {
          if (r.stop) return -1;
          if (!state.playing) {
            r.clock = null;
            await changed();
            continue;
          }
          const speed = speeds[state.speed];
          if (!r.clock || r.clock.speed !== speed) r.clock = { real: performance.now(), program: state.now, speed: speed };
          const wait = r.clock.real + (now - r.clock.program) / speed - performance.now();
          if (wait <= 0) break;
          await Promise.race([sleep(wait), changed()]);
        }
        show(now, given, screen);
      }
      while (!state.playing) {
        if (r.stop) return -1;
        r.clock = null;
        await changed();
      }
      if (r.stop) return -1;
      const speed = speeds[state.speed];
      if (!r.clock || r.clock.speed !== speed) r.clock = { real: performance.now(), program: now, speed: speed };
      return Math.max(now + 1, Math.floor(r.clock.program + (performance.now() + 16 - r.clock.real) * speed));
    },
    played: function (now, given, screen, end) {
      if (run) run.arrived();
      if (!end) return;
      show(now, given, screen);
      if (state.playing) {
        state.playing = false;
        state.ended = true;
        showState();
      }
    },
  };

  function load() {
    if (loaded) return loaded;
    loaded = new Promise(function (resolve, reject) {
      window.Module = {
        noInitialRun: true,  // no program of its own runs here: only the player's plays
        print: function (text) { console.log(text); },
        printErr: function (text) { console.error(text); },
        onRuntimeInitialized: resolve,
        onAbort: reject,
      };
      const script = document.createElement('script');
      script.src = 'gallery.js';
      script.onerror = reject;
      document.body.appendChild(script);
    });
    return loaded;
  }

  // Stops the play running, if any, and waits for it to end.
  async function stop() {
    const r = run;
    if (!r) return;
    r.stop = true;
    poke();
    await r.done;
  }

  // Plays the first count input lines (all: -1) of the session, at full speed up to fastUntil.
  function start(count, fastUntil) {
    const r = { fastUntil: fastUntil, stop: false, clock: null, reached: false };
    // Resolved once the play has come to fastUntil (or ended before it).
    r.there = new Promise(function (resolve) { r.arrived = resolve; });
    run = r;
    r.done = Module.ccall('kit_gallery_play', 'number', ['number', 'number'], [count, fastUntil], { async: true })
      .finally(function () { if (run === r) run = null; });
    return r.done;
  }

  // Everything the player does, one thing after the other.
  function act(f) {
    if (run) {
      run.stop = true;
      poke();
    }
    chain = chain.then(f).catch(function (e) { console.error(e); });
    return chain;
  }

  const forever = 1e15;

  // To the picture after the first count input lines, paused.
  function goTo(count) {
    return act(async function () {
      await stop();
      state.playing = false;
      state.ended = false;
      await start(Math.max(0, Math.min(count, inputs.length)), forever);
    });
  }

  function play() {
    return act(async function () {
      await stop();
      const from = state.ended ? 0 : state.now;
      state.ended = false;
      state.playing = true;
      showState();
      start(-1, from);
    });
  }

  function pause() {
    state.playing = false;
    poke();
    showState();
  }

  function seek(ms) {
    return act(async function () {
      await stop();
      state.ended = false;
      start(-1, ms);
      await run.there;
    });
  }

  // The picture as large as fits in whole device pixels, sharp.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const room = { w: window.innerWidth * 0.96, h: window.innerHeight - 150 };
    const m = Math.floor(Math.min(room.w * dpr / 640, room.h * dpr / 480));
    const w = m >= 1 ? 640 * m / dpr : Math.min(room.w, room.h * 4 / 3);
    canvas.style.width = w + 'px';
    canvas.style.height = (w * 3 / 4) + 'px';
    canvas.style.imageRendering = m >= 1 ? 'pixelated' : 'auto';
  }

  function open(card) {
    opener = document.activeElement;
    document.getElementById('player-name').textContent = card.name + ' — ' + card.facts;
    lastMs = card.endMs;
    box.hidden = false;
    fit();
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, 640, 480);
    control('close').focus();
    return act(async function () {
      await load();
      await stop();
      const lines = JSON.parse(KitCall.text(KitCall.withBytes(card.bytes, function (at, size) { return Module._kit_gallery_open(at, size); })));
      if (lines === null) return;
      inputs = lines;
      state.now = 0;
      state.given = 0;
      state.playing = false;
      state.ended = false;
      await start(0, forever);
    });
  }

  function close() {
    act(stop);
    state.playing = false;
    box.hidden = true;
    if (opener && opener.focus) opener.focus();
  }

  control('play').addEventListener('click', play);
  control('pause').addEventListener('click', pause);
  control('step').addEventListener('click', function () { goTo(state.given + 1); });
  control('back').addEventListener('click', function () { goTo(state.given - 1); });
  control('speed').addEventListener('click', function () {
    state.speed = (state.speed + 1) % speeds.length;
    poke();
    showState();
  });
  control('close').addEventListener('click', close);
  position.addEventListener('input', function () {
    document.getElementById('player-time').textContent =
      clock(Number(position.value)) + ' / ' + clock(Math.max(lastMs, state.now));
  });
  position.addEventListener('change', function () { seek(Number(position.value)); });
  box.addEventListener('click', function (e) { if (e.target === box) close(); });
  window.addEventListener('resize', function () { if (!box.hidden) fit(); });
  document.addEventListener('keydown', function (e) {
    if (box.hidden) return;
    if (e.key === 'Escape') close();
    else if (e.key === ' ' && e.target.tagName !== 'BUTTON') (state.playing ? pause : play)();
    else if (e.key === 'ArrowRight' && e.target !== position) goTo(state.given + 1);
    else if (e.key === 'ArrowLeft' && e.target !== position) goTo(state.given - 1);
    else return;
    e.preventDefault();
  });

  return {
    open: open,
    // For the checks: where the player stands, once all it was asked has been done.
    settled: function () { return chain.then(function () { return Object.assign({}, state); }); },
    state: function () { return Object.assign({}, state); },
  };
})();
