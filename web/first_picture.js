// The program's first picture at once: the build puts it into the page's head (first_early.js,
// which readies it in the kit's own sharp scaler), and this paints it as soon as the page is
// placed, so that the module, once here, shows the very same pixels. Until the
// program runs, a quiet cue in the bar says it is coming, and every key, click and tap given
// meanwhile is held, then handed to the program in order, one each time it has read its input.
// Not when the page is to open work (a link, a kept or a handed session, any address beyond the
// variant and the scale): the program's first picture is then another.
'use strict';

var KitFirst = (function () {
  const state = { shownAt: null, held: 0 };
  const body = document.body;
  const canvas = document.getElementById('screen');
  if (typeof KitFirstEarly === 'undefined' || !canvas || !opensNothing()) return state;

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

  let scale = null;  // scale(w, h), once the picture is in the scaler
  // The picture at the canvas's size, while the program does not show its own.
  function paint() {
    if (scale === null || running() || document.hidden) return;
    const w = canvas.width, h = canvas.height;
    canvas.getContext('2d', { alpha: false, desynchronized: true }).putImageData(new ImageData(scale(w, h), w, h), 0, 0);
    if (state.shownAt !== null || body.classList.contains('shown')) return;
    body.classList.add('shown');
    requestAnimationFrame(function () { state.shownAt = performance.now(); });
  }
  const placed = new Promise(function (resolve) {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', resolve);
  });
  Promise.all([KitFirstEarly, placed]).then(function ([scaler]) {
    scale = scaler;
    paint();
  });
  // A new size of the canvas (layout.js, before this) clears it; shown again, it is drawn anew.
  window.addEventListener('resize', paint);
  document.addEventListener('fullscreenchange', paint);
  document.addEventListener('visibilitychange', paint);

  return state;
})();
