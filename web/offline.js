// Makes the site work without a network after one visit, and says how far that has come: the
// element [data-offline] (in a page's bar, on the index) holds "copying", "ready" or "failed".
// The service worker (sw.js) keeps every file of one build; it is registered only once this page
// has fetched what it needs, so that it takes those files from the browser's cache and fetches
// only the rest. A newer build, once fetched whole, takes over only when this page has all it
// needs, so no page ever mixes files of two builds; the next page opened is new.
'use strict';

(function () {
  const shown = document.getElementById('offline');
  // Nor inside a learning platform's package, whose files the platform serves (scorm.js).
  if (!('serviceWorker' in navigator) || !window.isSecureContext || (window.KitScorm && KitScorm.launched)) return;  // shown stays hidden
  const program = document.body.classList.contains('program');
  const loaded = function () { return !program || (window.KitPage && (KitPage.frames > 0 || KitPage.exitCode !== null)); };

  let state = null;
  function show(now, done, total) {
    if (!shown || state === 'ready') return;
    state = now;
    shown.dataset.offline = now;
    if (now === 'copying' && total) {
      shown.querySelector('.done').textContent = String(done);
      shown.querySelector('.total').textContent = String(total);
    }
  }
  if (shown) {
    // All three texts are in place from the start, one shown, so that the element keeps its size.
    shown.innerHTML = '<span class="copying">Копирую для работы без сети: <b class="done">0</b> из <b class="total">…</b></span>' +
      '<span class="ready">Можно работать без сети</span><span class="failed">Без сети пока не работает</span>';
    shown.hidden = false;
    // A page served from the kept copy has it already.
    show(navigator.serviceWorker.controller ? 'ready' : 'copying');
  }

  navigator.serviceWorker.addEventListener('message', function (e) {
    if (e.data && e.data.offline) show(e.data.offline, e.data.done, e.data.total);
  });

  function register() {
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      const promote = function () {
        if (registration.waiting && loaded()) registration.waiting.postMessage('take-over');
      };
      const watch = function (worker) {
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'activated') show('ready');
          if (worker.state === 'redundant' && !registration.active) show('failed');
          promote();
        });
        worker.postMessage('progress');
      };
      registration.addEventListener('updatefound', function () { watch(registration.installing); });
      if (registration.active) show('ready');
      watch(registration.installing);
      document.addEventListener('kitstarted', promote);
      promote();
    }).catch(function (e) {
      show('failed');
      console.warn('No offline copy of the site: ' + e);
    });
  }
  if (program && !loaded()) {
    let once = function () { if (once) register(); once = null; };
    document.addEventListener('kitstarted', once);
    document.addEventListener('kitended', once);
  } else if (document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register, { once: true });
  }
})();
