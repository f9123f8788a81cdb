// The page around one program: the picture and its size, full screen, the pointer's look, the
// tone, the layout switch in the bar, and what the page shows when the program has ended. The
// program's backend calls KitPage; the on-screen keys (keys.js) and the loader (loader.js) use it.
'use strict';

var KitPage = (function () {
  const W = 640, H = 480;
  const params = new URLSearchParams(location.search);
  const integerOnly = params.get('scale') === 'integer';
  // ?variant=N, or ?seed=N as the replay tool names it: what the program's random tasks are drawn from.
  const asked = params.get('variant') !== null ? params.get('variant') : params.get('seed');
  const seed = /^[0-9]{1,10}$/.test(asked || '') && Number(asked) <= 4294967295 ? Number(asked) : null;
  const title = document.title;

  // The program's picture, 640x480, one canvas pixel a screen pixel; the canvas on the page shows
  // it scaled (see layout).
  const frame = document.createElement('canvas');
  frame.width = W;
  frame.height = H;
  const frameCtx = frame.getContext('2d', { alpha: false });
  const image = frameCtx.createImageData(W, H);
  for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
  frameCtx.putImageData(image, 0, 0);

  const canvas = document.getElementById('screen');
  let ctx = canvas.getContext('2d', { alpha: false });
  const big = document.createElement('canvas');  // the whole multiple that sharp scaling shrinks
  let bigCtx = null;
  // The picture is 4m x 3m device pixels, made from 640k x 480k by nearest neighbour, and shrunk
  // smoothly to its size when that is not a whole multiple (sharp).
  let scale = { m: 160, k: 1, sharp: false };
  let hiddenRect = null;  // what changed while the page was hidden

  // Puts the rectangle of the picture onto the page's canvas.
  function paint(x, y, w, h) {
    const k = scale.k;
    page.paints++;
    if (!scale.sharp) {
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(frame, x, y, w, h, x * k, y * k, w * k, h * k);
      return;
    }
    bigCtx.imageSmoothingEnabled = false;
    bigCtx.drawImage(frame, x, y, w, h, x * k, y * k, w * k, h * k);
    // A blended edge reaches one device pixel past the rectangle; the rest of the canvas stays.
    const s = scale.m / 160;
    const x1 = Math.max(0, Math.floor(x * s) - 1), y1 = Math.max(0, Math.floor(y * s) - 1);
    const x2 = Math.min(canvas.width, Math.ceil((x + w) * s) + 1);
    const y2 = Math.min(canvas.height, Math.ceil((y + h) * s) + 1);
    ctx.save();
    ctx.beginPath();
    ctx.rect(x1, y1, x2 - x1, y2 - y1);
    ctx.clip();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';  // linear: each device pixel mixes at most two neighbours
    ctx.drawImage(big, 0, 0, canvas.width, canvas.height);
    ctx.restore();
  }

  function show(x, y, w, h) {
    frameCtx.putImageData(image, 0, 0, x, y, w, h);
    paint(x, y, w, h);
  }

  // The largest 4:3 picture in whole device pixels that fits beside the on-screen keys, centred.
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    let area = { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    if (page.placeKeys) area = page.placeKeys(area);
    const aw = Math.floor(area.width * dpr), ah = Math.floor(area.height * dpr);
    let m = Math.max(1, Math.floor(Math.min(aw / 4, ah / 3)));
    if (integerOnly && m >= 160) m -= m % 160;
    const next = { m: m, k: Math.ceil(m / 160), sharp: m % 160 !== 0 };
    const left = Math.round(area.left * dpr) + Math.floor((aw - 4 * m) / 2);
    const top = Math.round(area.top * dpr) + Math.floor((ah - 3 * m) / 2);
    canvas.style.left = (left / dpr) + 'px';
    canvas.style.top = (top / dpr) + 'px';
    canvas.style.width = (4 * m / dpr) + 'px';
    canvas.style.height = (3 * m / dpr) + 'px';
    if (next.m === scale.m && canvas.width === 4 * m && bigCtx !== null === scale.sharp) return;
    scale = next;
    canvas.width = 4 * m;
    canvas.height = 3 * m;
    ctx = canvas.getContext('2d', { alpha: false });
    if (scale.sharp) {
      big.width = W * scale.k;
      big.height = H * scale.k;
      bigCtx = big.getContext('2d', { alpha: false });
    } else {
      big.width = big.height = 0;
      bigCtx = null;
    }
    paint(0, 0, W, H);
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

  const page = {
    seed: seed,
    capsLock: false,
    wake: null,
    waitKind: null,
    waits: 0,                // how often the program has waited for input (tests read it)
    frames: 0,
    paints: 0,               // how often the page's canvas was drawn on
    tones: [],
    consoleText: '',
    exitCode: null,
    frame: frame,            // the picture as the program drew it (tests read it)
    placeKeys: null,         // set by the on-screen keys: takes their room from the area given
    layout: layout,
    scale: function () { return Object.assign({}, scale); },

    hasCanvas: function () { return !!canvas; },
    present: function (rgba, x, y, w, h) {
      image.data.set(rgba.subarray(y * W * 4, (y + h) * W * 4), y * W * 4);
      if (page.frames++ === 0) {
        document.getElementById('loading').hidden = true;
        document.dispatchEvent(new Event('kitstarted'));
      }
      if (document.hidden) {
        const r = hiddenRect;
        hiddenRect = r === null ? { x1: x, y1: y, x2: x + w, y2: y + h }
          : { x1: Math.min(r.x1, x), y1: Math.min(r.y1, y), x2: Math.max(r.x2, x + w), y2: Math.max(r.y2, y + h) };
        return;
      }
      show(x, y, w, h);
    },
    hidden: function () { return document.hidden; },
    canvasRect: function () { return canvas.getBoundingClientRect(); },
    setPointerVisible: function (visible) { canvas.style.cursor = visible ? 'default' : 'none'; },
    setLayout: function (russian) {
      document.getElementById('layout').hidden = !russian;
      document.title = russian ? title + ' - РУС' : title;
    },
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
      document.dispatchEvent(new Event('kitended'));
    },
  };

  layout();
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) return;
    if (hiddenRect !== null) {
      const r = hiddenRect;
      hiddenRect = null;
      show(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
    }
    if (page.wake) page.wake();  // a poll waiting out the hidden time looks again now
  });
  document.getElementById('fullscreen').addEventListener('click', function (e) {
    toggleFullscreen();
    e.currentTarget.blur();  // Enter and Space belong to the program, not to the button
  });
  document.getElementById('again').addEventListener('click', function () { location.reload(); });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });
  // Browsers let audio start on these gestures only.
  for (const type of ['mousedown', 'pointerup', 'touchend']) document.addEventListener(type, startAudio, true);

  // Registered before the program's own listener, so it runs first on every key.
  window.addEventListener('keydown', function (e) {
    if (e.isTrusted) {
      page.capsLock = e.getModifierState ? e.getModifierState('CapsLock') : false;
      startAudio();
    }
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
