// The page around one program: the canvas and its size, full screen, the pointer's look, the tone,
// and what the page shows when the program has ended. The program's backend calls KitPage.
'use strict';

var KitPage = (function () {
  const W = 640, H = 480;
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const image = ctx.createImageData(W, H);
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, W, H);

  // An integer factor of device pixels where one fits, otherwise the largest picture that keeps
  // the aspect; the stage centres it on black.
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const ow = window.innerWidth * dpr, oh = window.innerHeight * dpr;
    const factor = Math.floor(Math.min(ow / W, oh / H));
    let w, h;
    if (factor >= 1) {
      w = W * factor; h = H * factor;
    } else if (ow * H < oh * W) {
      w = ow; h = Math.floor(ow * H / W);
    } else {
      h = oh; w = Math.floor(oh * W / H);
    }
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  // Square wave for Sound; a browser starts audio only after the user has done something.
  let audio = null, osc = null, gain = null, hzNow = 0;
  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume().catch(function () {});
      return;
    }
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      audio = new Ctx();
      osc = audio.createOscillator();
      osc.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      osc.connect(gain).connect(audio.destination);
      osc.start();
      if (hzNow) page.tone(hzNow);
    } catch (e) {
      audio = null;  // no audio: the tone stays silent and nothing else changes
    }
  }

  const params = new URLSearchParams(location.search);
  const seed = /^[0-9]+$/.test(params.get('seed') || '') ? Number(params.get('seed')) % 4294967296 : null;

  const page = {
    seed: seed,
    capsLock: false,
    wake: null,
    waitKind: null,
    frames: 0,
    tones: [],
    consoleText: '',
    exitCode: null,

    hasCanvas: function () { return !!canvas; },
    present: function (rgba, x, y, w, h) {
      image.data.set(rgba);
      ctx.putImageData(image, 0, 0, x, y, w, h);
      page.frames++;
      document.getElementById('loading').hidden = true;
    },
    canvasRect: function () { return canvas.getBoundingClientRect(); },
    setPointerVisible: function (visible) { canvas.style.cursor = visible ? 'default' : 'none'; },
    tone: function (hz) {
      hzNow = hz;
      page.tones.push({ at: performance.now(), hz: hz });
      if (!osc) return;
      const t = audio.currentTime;
      if (hz > 0) osc.frequency.setValueAtTime(hz, t);
      gain.gain.setValueAtTime(hz > 0 ? 0.08 : 0, t);
    },
    console: function (text, error) {
      page.consoleText += text;
      (error ? console.error : console.log)(text.replace(/\n$/, ''));
    },
    ended: function (code) {
      page.exitCode = code;
      page.tone(0);
      canvas.style.cursor = 'default';
      const out = document.getElementById('console');
      if (page.consoleText.trim() !== '') {
        out.textContent = page.consoleText;
        out.hidden = false;
      }
      document.getElementById('loading').hidden = true;
      document.getElementById('ended').hidden = false;
      document.body.dataset.ended = String(code);
      document.getElementById('again').focus();
    },
  };

  layout();
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.getElementById('fullscreen').addEventListener('click', function (e) {
    toggleFullscreen();
    e.currentTarget.blur();  // Enter and Space belong to the program, not to the button
  });
  document.getElementById('again').addEventListener('click', function () { location.reload(); });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); startAudio(); });

  // Registered before the program's own listener, so it runs first on every key.
  window.addEventListener('keydown', function (e) {
    page.capsLock = e.getModifierState ? e.getModifierState('CapsLock') : false;
    startAudio();
    if (page.exitCode !== null) {
      e.stopImmediatePropagation();  // the program is over; the keys are the page's again
      return;
    }
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat) toggleFullscreen();
    }
  }, true);

  return page;
})();

var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  onAbort: function (what) {
    KitPage.console('Программа остановилась из-за ошибки: ' + what + '\n', true);
    KitPage.ended(1);
  },
};
