// The program's first picture at once: the build puts it into the page (body data-first, made by
// the replay tool from the program's start, the same for every variant), and this paints it as
// soon as the page is placed, scaled by the kit's own sharp scaler (a few kilobytes of
// WebAssembly, below), so that the module, once here, shows the very same pixels. Until the
// program runs, a quiet cue in the bar says it is coming, and every key, click and tap given
// meanwhile is held, then handed to the program in order, one each time it has read its input.
// Not when the page is to open work (a link, a kept or a handed session, any address beyond the
// variant and the scale): the program's first picture is then another.
'use strict';

var KitFirst = (function () {
  const W = 640, H = 480;
  const scalerWasm = '@SCALER_WASM@';
  const state = { shownAt: null, held: 0 };
  const body = document.body;
  const canvas = document.getElementById('screen');
  const picture = body.dataset.first;
  if (!picture || !canvas || !window.createImageBitmap || typeof WebAssembly !== 'object' || !opensNothing()) return state;

  // Whether the program starts afresh, so that its first picture is the one made at build time.
  function opensNothing() {
    if (location.hash !== '') return false;
    for (const name of new URLSearchParams(location.search).keys()) {
      if (name !== 'variant' && name !== 'seed' && name !== 'scale' && name !== 'scorm') return false;
    }
    return !KitKept.hasWork() && !KitScorm.resumes();
  }

  function running() { return KitPage.frames > 0 || KitPage.exitCode !== null; }

  // The input held for the program, in order, until it runs and has read each in turn.
  const held = [];
  const own = new WeakSet();  // the copies handed over, which pass
  let handing = false;
  function hold(e) {
    if (own.has(e) || (running() && held.length === 0 && !handing)) return;
    if (KitPage.exitCode !== null) return;
    if (e.type.startsWith('touch') || e.type.startsWith('mouse')) {
      if (e.type !== 'mouseup' && e.type !== 'mousemove' && e.target !== canvas) return;
      if (e.type === 'mousemove' && held.length > 0 && held[held.length - 1].type === 'mousemove') held.pop();
    }
    if (e.type.startsWith('touch') || (e.type === 'keydown' && !e.ctrlKey && !e.metaKey)) e.preventDefault();
    e.stopImmediatePropagation();  // the program, if it already listens, takes it in its turn
    held.push(copy(e));
    state.held++;
    if (running()) setTimeout(handOver, 0);
  }
  function copy(e) {
    const mods = { ctrlKey: e.ctrlKey, shiftKey: e.shiftKey, altKey: e.altKey, metaKey: e.metaKey, bubbles: true, cancelable: true };
    let made;
    if (e.type.startsWith('key')) {
      made = function () {
        return new KeyboardEvent(e.type, Object.assign(mods, {
          key: e.key, code: e.code, location: e.location, repeat: e.repeat, keyCode: e.keyCode, which: e.which,
          charCode: e.charCode, modifierCapsLock: e.getModifierState ? e.getModifierState('CapsLock') : false,
        }));
      };
    } else if (e.type.startsWith('mouse')) {
      made = function () {
        return new MouseEvent(e.type, Object.assign(mods, {
          clientX: e.clientX, clientY: e.clientY, screenX: e.screenX, screenY: e.screenY, button: e.button, buttons: e.buttons,
        }));
      };
    } else {
      const t = { touches: Array.from(e.touches), targetTouches: Array.from(e.targetTouches), changedTouches: Array.from(e.changedTouches) };
      made = function () { return new TouchEvent(e.type, Object.assign(mods, t)); };
    }
    return { type: e.type, target: e.type.startsWith('key') ? window : e.target, made: made };
  }
  // After every listener of the page's own scripts, so that what they take (Pause, Alt+Enter) is
  // never held for the program.
  const types = ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchmove', 'touchend', 'touchcancel'];
  function listen() { for (const type of types) window.addEventListener(type, hold, { capture: true, passive: false }); }
  if (document.readyState !== 'loading') listen();
  else document.addEventListener('DOMContentLoaded', listen);

  // One at a time: the next once the program has waited for input again since the last (or, should
  // it not wait for input, a while after).
  const patienceMs = 100;
  function handOver() {
    if (handing || held.length === 0) return;
    handing = true;
    let waits = -1, since = 0;
    (function next() {
      if (KitPage.exitCode !== null) held.length = 0;
      if (held.length === 0) {
        handing = false;
        return;
      }
      if ((KitPage.waits > waits && KitPage.wake !== null) || performance.now() - since > patienceMs) {
        const h = held.shift();
        const e = h.made();
        own.add(e);
        waits = KitPage.waits;
        since = performance.now();
        h.target.dispatchEvent(e);
      }
      setTimeout(next, 1);
    })();
  }
  // Not from within the module's own call that showed the first picture.
  document.addEventListener('kitstarted', function () { setTimeout(handOver, 0); });

  // The cue: in the bar, so never over the picture; it keeps its place when the program runs, so
  // that nothing moves then.
  const cue = document.createElement('span');
  cue.id = 'starting';
  cue.title = 'Программа загружается; всё, что нажато, она получит';
  cue.textContent = 'загружается…';
  const bar = document.getElementById('bar');
  if (bar) bar.appendChild(cue);
  body.classList.add('early');

  function base64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  // Every import of the scaler is one it never calls (it neither prints nor fails).
  const scaler = WebAssembly.compile(base64(scalerWasm)).then(function (module) {
    const imports = {};
    for (const i of WebAssembly.Module.imports(module)) {
      imports[i.module] = imports[i.module] || {};
      imports[i.module][i.name] = function () { throw new Error('the scaler called ' + i.name); };
    }
    return WebAssembly.instantiate(module, imports);
  }).then(function (instance) {
    if (instance.exports._initialize) instance.exports._initialize();  // its statics
    return instance;
  });
  const pixels = createImageBitmap(new Blob([base64(picture.slice(picture.indexOf(',') + 1))], { type: 'image/png' })).then(function (bitmap) {
    const c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(bitmap, 0, 0);
    return g.getImageData(0, 0, W, H).data;
  });
  const placed = new Promise(function (resolve) {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', resolve);
  });

  let scale = null;  // (the scaler's exports), once the picture is in them
  // The picture at the canvas's size, while the program does not show its own.
  function paint() {
    if (scale === null || running() || document.hidden) return;
    const w = canvas.width, h = canvas.height;
    const out = scale.kit_first_scale(w, h);
    const scaled = new Uint8ClampedArray(scale.memory.buffer, out, w * h * 4);
    canvas.getContext('2d', { alpha: false, desynchronized: true }).putImageData(new ImageData(scaled, w, h), 0, 0);
    if (state.shownAt !== null || body.classList.contains('shown')) return;
    body.classList.add('shown');
    requestAnimationFrame(function () { state.shownAt = performance.now(); });
  }
  Promise.all([scaler, pixels, placed]).then(function ([instance, rgba]) {
    scale = instance.exports;
    new Uint8Array(scale.memory.buffer, scale.kit_first_picture(), W * H * 4).set(rgba);
    paint();
  }).catch(function (e) {
    console.warn('The first picture could not be shown early: ' + e);
  });
  // A new size of the canvas (layout.js, before this) clears it; shown again, it is drawn anew.
  window.addEventListener('resize', paint);
  document.addEventListener('fullscreenchange', paint);
  document.addEventListener('visibilitychange', paint);

  return state;
})();
