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
  const image = new ImageData(W, H);
  new Uint32Array(image.data.buffer).fill(0xFF000000);  // black, as a canvas without alpha starts

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
  // The picture is 4m x 3m device pixels; the module scales it there (kit/platforms/web/web_picture):
  // nearest neighbour up to the whole multiple k, then smoothly down when m is no multiple of 160
  // (sharp).
  let scale = { m: 160, k: 1, sharp: false };

  // The picture as a canvas of its own is made, and brought up to date, only when it is read (the
  // tests read it): the screen does without it, and the page starts sooner.
  let frame = null, frameCtx = null, frameStale = null;
  function currentFrame() {
    if (frame === null) {
      frame = document.createElement('canvas');
      frame.width = W;
      frame.height = H;
      frameCtx = frame.getContext('2d', { alpha: false });
      frameStale = { x1: 0, y1: 0, x2: W, y2: H };
    }
    const r = frameStale;
    frameStale = null;
    if (r !== null) frameCtx.putImageData(image, 0, 0, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
    return frame;
  }

  // The whole picture again, scaled to the canvas as it is now; before its first picture the
  // module may not be running yet, and its first picture is whole.
  function repaint() {
    if (page.frames > 0 && typeof Module !== 'undefined' && typeof Module._kit_web_repaint === 'function') Module._kit_web_repaint();
  }

  // ---- where the picture, the bar and the on-screen keys go ------------------------------------
  // Nothing lies over the picture. The bar goes across the top with the keys under the picture, or
  // into a column at the right with the keys under it, whichever leaves the larger picture. A bar
  // too wide for its place folds into one menu button that holds whatever the bar holds.
  const bar = document.getElementById('bar');
  const menu = document.getElementById('menu');
  const panel = document.getElementById('keys');
  const sideWidths = [];  // the column's widths tried, narrowest first
  for (let w = 120; w <= 520; w += 20) sideWidths.push(w);

  function keysShown() { return panel !== null && !panel.hidden && panel.childElementCount > 0; }

  function setBox(el, left, top, width, height) {
    el.style.left = left + 'px';
    el.style.top = top + 'px';
    el.style.width = width + 'px';
    el.style.height = height === null ? '' : height + 'px';
  }

  // Whether every one of the elements lies within the box's width.
  function within(box, elements) {
    const b = box.getBoundingClientRect();
    return Array.prototype.every.call(elements, function (e) {
      const r = e.getBoundingClientRect();
      return r.width === 0 || (r.left >= b.left - 0.5 && r.right <= b.right + 0.5);
    });
  }

  function widest(elements) {
    return Array.prototype.reduce.call(elements, function (n, e) { return Math.max(n, e.offsetWidth); }, 0);
  }

  // The bar in a box of that width, folded when asked or when its controls do not fit; gives its
  // height.
  function placeBar(kind, left, width, fold) {
    bar.className = kind;
    setBox(bar, left, 0, width, null);
    if (fold || !within(bar, bar.children)) bar.className = kind + ' menu';
    return bar.offsetHeight;
  }

  // Puts the bar and the keys for an arrangement; gives the room left for the picture and whether
  // the bar folded, or null when they do not fit.
  function arrange(kind, vw, vh, w, fold) {
    if (kind === 'top') {
      const barHeight = placeBar('top', 0, vw, false);
      let keysHeight = 0;
      if (keysShown()) {
        panel.className = 'below';
        setBox(panel, 0, 0, vw, null);
        keysHeight = panel.offsetHeight;
        panel.style.top = (vh - keysHeight) + 'px';
      }
      return { left: 0, top: barHeight, width: vw, height: vh - barHeight - keysHeight };
    }
    const barHeight = placeBar('side', vw - w, w, fold);
    if (fold && !bar.classList.contains('menu')) return null;
    if (!fold && bar.classList.contains('menu')) return null;
    if (keysShown()) {
      panel.className = 'side';
      setBox(panel, vw - w, barHeight, w, null);
      if (barHeight + panel.offsetHeight > vh || !within(panel, panel.querySelectorAll('button'))) return null;
      panel.style.height = (vh - barHeight) + 'px';
    } else if (barHeight > vh) {
      return null;
    }
    return { left: 0, top: 0, width: vw - w, height: vh };
  }

  // The largest 4:3 picture in whole device pixels for the room.
  function fit(room, dpr) {
    const aw = Math.floor(room.width * dpr), ah = Math.floor(room.height * dpr);
    let m = Math.max(1, Math.floor(Math.min(aw / 4, ah / 3)));
    if (integerOnly && m >= 160) m -= m % 160;
    return m;
  }

  // A bar folded into its menu is worth a picture a twentieth larger, no less.
  function worth(m, folded) { return folded ? m / 1.05 : m; }

  function overlaps(a, b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  let placed = false;  // nothing is placed before every script of the page has filled the bar
  function layout() {
    if (bar === null || !placed) return;
    const open = bar.classList.contains('open');
    const dpr = window.devicePixelRatio || 1;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    let best = { kind: 'top', room: arrange('top', vw, vh, 0, false) };
    best.m = fit(best.room, dpr);
    best.folded = bar.classList.contains('menu');  // across the top it folds only when it must
    // A column at the right, the bar unfolded or folded: for each, the narrowest column that holds
    // the bar and the keys leaves the most room.
    // Narrower than its widest control a column cannot be: those are measured once, not tried.
    bar.className = 'top';
    const barWidest = widest(bar.children) + 10;
    let keysWidest = 0;
    if (keysShown()) {
      panel.className = 'side';
      keysWidest = widest(panel.querySelectorAll('button')) + 12;
    }
    // No arrangement gives more than the whole window.
    const most = fit({ width: vw, height: vh }, dpr);
    for (const fold of [false, true]) {
      if (best.m === most) break;
      for (const w of sideWidths) {
        if (w > vw * 0.6) break;
        if (w < keysWidest || (!fold && w < barWidest)) continue;
        const room = arrange('side', vw, vh, w, fold);
        if (room === null) continue;
        const m = fit(room, dpr);
        if (worth(m, fold) > worth(best.m, best.folded)) best = { kind: 'side', room: room, m: m, w: w, folded: fold };
        break;
      }
    }
    arrange(best.kind, vw, vh, best.w, best.folded);
    if (open) bar.classList.add('open');
    const m = best.m, room = best.room;
    // Centred on the page when that keeps it clear of the bar and the keys, else in its room.
    let left = Math.floor((vw * dpr - 4 * m) / 2), top = Math.floor((vh * dpr - 3 * m) / 2);
    const centred = { left: left / dpr, top: top / dpr, right: (left + 4 * m) / dpr, bottom: (top + 3 * m) / dpr };
    if ([bar, panel].some(function (el) { return el && !el.hidden && overlaps(centred, el.getBoundingClientRect()); })) {
      left = Math.round(room.left * dpr) + Math.floor((Math.floor(room.width * dpr) - 4 * m) / 2);
      top = Math.round(room.top * dpr) + Math.floor((Math.floor(room.height * dpr) - 3 * m) / 2);
    }
    canvas.style.left = (left / dpr) + 'px';
    canvas.style.top = (top / dpr) + 'px';
    canvas.style.width = (4 * m / dpr) + 'px';
    canvas.style.height = (3 * m / dpr) + 'px';
    if (m === scale.m && canvas.width === 4 * m) return;
    scale = { m: m, k: Math.ceil(m / 160), sharp: m % 160 !== 0 };
    canvas.width = 4 * m;
    canvas.height = 3 * m;
    repaint();
  }

  // The menu of a folded bar: opened and closed by its button, closed by a choice or a touch
  // anywhere else.
  function closeMenu() { bar.classList.remove('open'); }
  if (menu) {
    menu.addEventListener('click', function (e) {
      bar.classList.toggle('open');
      e.currentTarget.blur();
    });
    bar.addEventListener('click', function (e) { if (e.target !== menu && e.target.closest('button, a')) closeMenu(); });
    document.addEventListener('pointerdown', function (e) { if (!bar.contains(e.target)) closeMenu(); }, true);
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
    firstFrameAt: null,
    paints: 0,               // how often the page's canvas was drawn on
    tones: [],
    consoleText: '',
    exitCode: null,
    get frame() { return currentFrame(); },  // the picture as the program drew it (tests read it)
    layout: layout,
    scale: function () { return Object.assign({}, scale); },

    hasCanvas: function () { return !!canvas; },
    // The picture's rows y..y+h-1 have changed within x..x+w-1; part is what they show on the
    // canvas, pw x ph device pixels at px, py (none while the page is hidden).
    present: function (rgba, x, y, w, h, part, px, py, pw, ph) {
      image.data.set(rgba.subarray(y * W * 4, (y + h) * W * 4), y * W * 4);
      const r = frameStale;
      frameStale = r === null ? { x1: x, y1: y, x2: x + w, y2: y + h }
        : { x1: Math.min(r.x1, x), y1: Math.min(r.y1, y), x2: Math.max(r.x2, x + w), y2: Math.max(r.y2, y + h) };
      if (page.frames++ === 0) {
        // When the first picture is on the screen (tests/web/first_frame.mjs times it).
        requestAnimationFrame(function () { page.firstFrameAt = performance.now(); });
        document.getElementById('loading').hidden = true;
        document.body.classList.add('started');
        document.dispatchEvent(new Event('kitstarted'));
      }
      if (pw > 0 && ph > 0) {
        page.paints++;
        ctx.putImageData(new ImageData(new Uint8ClampedArray(part.buffer, part.byteOffset, pw * ph * 4), pw, ph), px, py);
      }
    },
    canvasSize: function () { return document.hidden ? [0, 0] : [canvas.width, canvas.height]; },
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

  // Placed once every script of the page has put its controls into the bar, and shown only then, so
  // that nothing moves after the page first appears; placed again whenever the bar's controls or
  // the window change.
  document.addEventListener('DOMContentLoaded', function () {
    placed = true;
    document.body.classList.add('placed');  // laid out from now on; shown once placed, in this same turn
    layout();
    if (bar && window.MutationObserver) {
      // The offline state keeps its size whatever it says.
      const offline = document.getElementById('offline');
      new MutationObserver(function (changes) {
        if (changes.some(function (c) { return !offline || !offline.contains(c.target) || c.target === offline; })) layout();
      }).observe(bar, { childList: true, subtree: true, characterData: true, attributeFilter: ['hidden'] });
    }
  });
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) return;
    repaint();  // what changed while the page was hidden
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
