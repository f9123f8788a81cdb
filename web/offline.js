// Makes the site work without a network after one visit: registers the service worker (sw.js),
// which keeps every file of one build. A newer build, once fetched whole, takes over only when this
// page has all it needs, so no page ever mixes files of two builds; the next page opened is new.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const program = document.body.classList.contains('program');
  const loaded = function () { return !program || (window.KitPage && (KitPage.frames > 0 || KitPage.exitCode !== null)); };

  navigator.serviceWorker.register('sw.js').then(function (registration) {
    const promote = function () {
      if (registration.waiting && loaded()) registration.waiting.postMessage('take-over');
    };
    registration.addEventListener('updatefound', function () {
      const worker = registration.installing;
      if (worker) worker.addEventListener('statechange', promote);
    });
    document.addEventListener('kitstarted', promote);
    promote();
  }).catch(function (e) {
    console.warn('No offline copy of the site: ' + e);
  });
})();
