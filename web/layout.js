// Where the picture, the bar, the on-screen keys and a task's target go. Nothing lies over the picture. The bar goes
// across the top with the keys under the picture, or into a column at the right with the keys under
// it, whichever leaves the larger picture. A bar too wide for its place folds into one menu button
// that holds whatever the bar holds. A task's target (task_start.js) stands beside the picture or
// under it, whichever leaves the larger picture, and never makes it smaller than 640x480 device pixels where
// the picture alone would have that: then the target takes what room is left, if any. The picture is the largest 4:3 rectangle in whole device
// pixels there (?scale=integer: whole multiples of 640x480 only); the page (page.js) draws it.
'use strict';

var KitLayout = (function () {
  const integerOnly = new URLSearchParams(location.search).get('scale') === 'integer';
  const canvas = document.getElementById('screen');
  // The picture is 4m x 3m device pixels; the module scales it there (kit/platforms/web/web_picture):
  // nearest neighbour up to the whole multiple k, then smoothly down when m is no multiple of 160
  // (sharp).
  let scale = { m: 160, k: 1, sharp: false };

  const bar = document.getElementById('bar');
  const menu = document.getElementById('menu');
  const panel = document.getElementById('keys');
  const sideWidths = [];  // the column's widths tried, narrowest first
  for (let w = 120; w <= 520; w += 20) sideWidths.push(w);

  // The target: its picture's side at least leastSide, beside it its words (capWide) or under it
  // (capTall), gap from the picture.
  const leastSide = 100, capWide = 170, capTall = 60, gap = 8;
  function target() { return document.querySelector('[data-task]'); }
  function targetShown() { const t = target(); return t !== null && !t.hidden; }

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

  // The target's place beside (where: 'beside') or under the picture of 4m x 3m device pixels in
  // the room: its picture's side s and its box, or null when it has less than least.
  function targetIn(room, m, dpr, where, least) {
    const pw = 4 * m / dpr, ph = 3 * m / dpr;
    const most = Math.floor(ph * 0.7);  // no larger than the pupil's own field
    if (where === 'beside') {
      const w = room.width - pw - gap;
      const s = Math.min(w, room.height - capTall, most);
      return s < least ? null : { where: where, s: s, w: Math.max(s, Math.min(capWide, w)), h: s + capTall };
    }
    const h = room.height - ph - gap;
    const s = Math.min(h, room.width - capWide, most);
    return s < least ? null : { where: where, s: s, w: s + capWide, h: s };
  }

  // The picture for the room, and the target's place when there is one: the larger picture of the
  // two places, with the target at least leastSide; where that leaves less than 640x480 device
  // pixels, the picture keeps that (or what the room gives it alone) and the target what is left,
  // if 48 or more (ok: false).
  function plan(room, dpr) {
    const alone = fit(room, dpr);
    if (!targetShown()) return { m: alone, ok: true, t: null };
    let best = null;
    for (const where of ['beside', 'below']) {
      const less = where === 'beside' ? { width: room.width - leastSide - gap, height: room.height }
        : { width: room.width, height: room.height - leastSide - gap };
      if (less.width <= 0 || less.height <= 0) continue;
      const m = fit(less, dpr);
      const t = targetIn(room, m, dpr, where, leastSide);
      if (t && (best === null || m > best.m || (m === best.m && t.s > best.t.s))) best = { m: m, ok: true, t: t };
    }
    if (best !== null && (best.m >= 160 || best.m >= alone)) return best;
    const m = Math.min(alone, Math.max(160, best === null ? 0 : best.m));
    const t = targetIn(room, m, dpr, 'beside', 48) || targetIn(room, m, dpr, 'below', 48);
    return { m: m, ok: false, t: t };
  }

  // A bar folded into its menu is worth a picture a twentieth larger, no less. With a target, a
  // picture of 640x480 device pixels comes first, then the target at its least size.
  function worth(p, folded) {
    const m = folded ? p.m / 1.05 : p.m;
    return targetShown() ? m + (p.m >= 160 ? 2e6 : 0) + (p.ok ? 1e6 : 0) : m;
  }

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
    Object.assign(best, plan(best.room, dpr));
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
      if (best.m === most && !targetShown()) break;
      for (const w of sideWidths) {
        if (w > vw * 0.6) break;
        if (w < keysWidest || (!fold && w < barWidest)) continue;
        const room = arrange('side', vw, vh, w, fold);
        if (room === null) continue;
        const p = plan(room, dpr);
        if (worth(p, fold) > worth(best, best.folded)) best = Object.assign({ kind: 'side', room: room, w: w, folded: fold }, p);
        break;
      }
    }
    arrange(best.kind, vw, vh, best.w, best.folded);
    if (open) bar.classList.add('open');
    const m = best.m, room = best.room, t = best.t;
    // Centred on the page when that keeps it clear of the bar and the keys, else in its room; with
    // a target, the two are centred in the room together.
    let left = Math.floor((vw * dpr - 4 * m) / 2), top = Math.floor((vh * dpr - 3 * m) / 2);
    const centred = { left: left / dpr, top: top / dpr, right: (left + 4 * m) / dpr, bottom: (top + 3 * m) / dpr };
    const groupW = 4 * m + (t && t.where === 'beside' ? (gap + t.w) * dpr : 0);
    const groupH = 3 * m + (t && t.where === 'below' ? (gap + t.h) * dpr : 0);
    if (t || [bar, panel].some(function (el) { return el && !el.hidden && overlaps(centred, el.getBoundingClientRect()); })) {
      left = Math.round(room.left * dpr) + Math.max(0, Math.floor((Math.floor(room.width * dpr) - groupW) / 2));
      top = Math.round(room.top * dpr) + Math.max(0, Math.floor((Math.floor(room.height * dpr) - groupH) / 2));
    }
    placeTarget(t, room, left / dpr, top / dpr, 4 * m / dpr, 3 * m / dpr);
    canvas.style.left = (left / dpr) + 'px';
    canvas.style.top = (top / dpr) + 'px';
    canvas.style.width = (4 * m / dpr) + 'px';
    canvas.style.height = (3 * m / dpr) + 'px';
    if (m === scale.m && canvas.width === 4 * m) return;
    scale = { m: m, k: Math.ceil(m / 160), sharp: m % 160 !== 0 };
    canvas.width = 4 * m;
    canvas.height = 3 * m;
    if (window.KitPage) KitPage.repaint();
  }

  // The target beside the picture (at left, top, pw x ph), centred on its side, within the room;
  // hidden when there is no room for it.
  function placeTarget(t, room, left, top, pw, ph) {
    const el = target();
    if (el === null || el.hidden) return;
    el.classList.toggle('squeezed', t === null);
    if (t === null) return;
    el.className = t.where;
    if (t.where === 'beside') {
      setBox(el, left + pw + gap, Math.max(room.top, Math.min(top + (ph - t.h) / 2, room.top + room.height - t.h)), t.w, t.h);
    } else {
      setBox(el, Math.max(room.left, Math.min(left + (pw - t.w) / 2, room.left + room.width - t.w)), top + ph + gap, t.w, t.h);
    }
    el.dataset.side = String(Math.floor(t.s));
    if (window.KitTask) KitTask.paint();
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

  return {
    layout: layout,
    scale: function () { return Object.assign({}, scale); },
  };
})();
