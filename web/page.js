// The page around one program, as the program's backend calls it (KitPage): the picture, the
// pointer's look, the tone, the layout switch in the bar, and what the page shows when the program
// has ended. Where the picture goes is layout.js's, the sound tone.js's, the variant variant.js's.
'use strict';

var KitPage = (function () {
  const W = 640, H = 480;
  const title = document.title;

  // The program's picture, 640x480, one canvas pixel a screen pixel; the canvas on the page shows
  // it scaled (layout.js).
  const image = new ImageData(W, H);
  new Uint32Array(image.data.buffer).fill(0xFF000000);  // black, as a canvas without alpha starts

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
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

  const page = {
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
    layout: KitLayout.layout,
    scale: KitLayout.scale,
    repaint: repaint,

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
      page.tones.push({ at: performance.now(), hz: hz });
      KitTone.sound(hz);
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

  document.addEventListener('visibilitychange', function () {
    if (document.hidden) return;
    repaint();  // what changed while the page was hidden
    if (page.wake) page.wake();  // a poll waiting out the hidden time looks again now
  });
  document.getElementById('again').addEventListener('click', function () { location.reload(); });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });

  // Registered before the program's own listener, so it runs first on every key.
  window.addEventListener('keydown', function (e) {
    if (e.isTrusted) page.capsLock = e.getModifierState ? e.getModifierState('CapsLock') : false;
    // The program is over; the keys are the page's again.
    if (page.exitCode !== null) e.stopImmediatePropagation();
  }, true);

  return page;
})();
