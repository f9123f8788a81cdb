// Loads the program: the script and then the WebAssembly of the one module of all five programs,
// which runs the program the page names (body data-program), and when that fails in any way (no
// network, a missing or broken file, a browser without WebAssembly) says so in a few plain words
// with a button that tries again: the page never hangs on "Загрузка…" and never shows the
// toolchain's own messages. What went wrong goes to the browser's console.
'use strict';

(function () {
  const module = 'programs';
  // A download that brings nothing new for this long has stalled.
  const stallMs = 15000;
  let instantiating = false;

  function started() { return window.KitPage !== undefined && (KitPage.frames > 0 || KitPage.exitCode !== null); }

  // Shows the message; false when the program had already started, so this is no failed load.
  function fail(why) {
    if (started()) return false;
    if (document.body.dataset.failed === undefined) {
      console.error('The program could not be loaded: ' + why);
      document.body.dataset.failed = '1';
      document.getElementById('loading').hidden = true;
      document.getElementById('failed').hidden = false;
      document.getElementById('retry').focus();
    }
    return true;
  }

  // The whole file, or an error; asks the server again each time so that a retry sees a mended file.
  async function download(url) {
    const abort = new AbortController();
    let timer = setTimeout(function () { abort.abort(); }, stallMs);
    const kick = function () {
      clearTimeout(timer);
      timer = setTimeout(function () { abort.abort(); }, stallMs);
    };
    try {
      const response = await fetch(url, { cache: 'no-cache', signal: abort.signal });
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      const reader = response.body.getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        kick();
        parts.push(value);
        size += value.length;
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      return bytes;
    } finally {
      clearTimeout(timer);
    }
  }

  let compiled = null;  // the WebAssembly, downloaded beside the script and compiled as soon as it is here
  window.Module = {
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    instantiateWasm: function (imports, receive) {
      instantiating = true;
      compiled
        .then(function (wasm) {
          return WebAssembly.instantiate(wasm, imports).then(function (instance) { receive(instance, wasm); });
        })
        .catch(function (e) { if (!fail(e)) throw e; });
      return {};
    },
    onAbort: function (what) {
      if (fail(what)) return;
      console.error(what);
      KitPage.console('Программа остановилась из-за ошибки.\n', true);
      KitPage.ended(1);
    },
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('this browser has no WebAssembly');
    return;
  }
  // The downloads start once the page's first text ("Загрузка…") is on the screen, so that the page
  // appears without waiting for them (a hidden page never paints: it starts at once); the module
  // runs once every script of the page has. On the screen means shown, not only drawn: a download
  // begun between the two counts as part of showing the page, and a slow network then seems to
  // take the whole download to show it. So after the first frame the page waits, where the browser
  // tells it, for the first contentful paint, which is that text: the canvas stays hidden until the
  // program's first picture (style.css). Text that is never shown holds nothing up for long.
  const painted = new Promise(function (resolve) {
    if (document.hidden) {
      resolve();
      return;
    }
    const told = window.PerformanceObserver && (PerformanceObserver.supportedEntryTypes || []).indexOf('paint') >= 0;
    const since = performance.now();
    requestAnimationFrame(function () {
      setTimeout(function look() {
        if (!told || performance.getEntriesByName('first-contentful-paint').length > 0 || performance.now() - since > 2000) resolve();
        else setTimeout(look, 2);
      }, 0);
    });
  });
  const pageReady = new Promise(function (resolve) {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', resolve);
  });
  compiled = painted.then(function () { return download(module + '.wasm'); }).then(function (bytes) { return WebAssembly.compile(bytes); });
  compiled.catch(function () {});  // reported where it is used
  Promise.all([painted.then(function () { return download(module + '.js'); }), pageReady]).then(function ([bytes]) {
    const script = document.createElement('script');
    script.text = new TextDecoder().decode(bytes) + '\n//# sourceURL=' + module + '.js\n';
    document.body.appendChild(script);
    // A script that is cut short or broken does not run, and so never asks for its WebAssembly.
    if (!instantiating) fail(module + '.js did not run');
  }).catch(fail);
})();
