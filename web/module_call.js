// Calls into one of the site's modules: numbers go as arguments, a string comes back as its place
// in the module's memory, and text or bytes (a session may be too large for the module's stack)
// are lent to the call there, copied in before it and freed after it. The functions are called
// directly, not through ccall: a program's module is nearly always waiting (ASYNCIFY), and ccall
// takes a call made then for one that waits too.
'use strict';

var KitCall = {
  // Whether the module has started, so that its functions may be called.
  ready: function () { return typeof Module !== 'undefined' && Module.calledRun === true; },
  // The string a function gave back.
  text: function (at) { return Module.UTF8ToString(at); },
  // f(place, size)'s value, the bytes at place in the module's memory for the call, with a NUL
  // after them.
  withBytes: function (bytes, f) {
    const at = Module._malloc(bytes.length + 1);
    try {
      Module.HEAPU8.set(bytes, at);
      Module.HEAPU8[at + bytes.length] = 0;
      return f(at, bytes.length);
    } finally {
      Module._free(at);
    }
  },
  withText: function (text, f) { return KitCall.withBytes(new TextEncoder().encode(text), f); },
  // A worker on a module (no program runs there of itself: only its calls), set before the worker
  // loads the module: each message is queued, and work(waiting) runs the queue when one comes once
  // the module has started, and when it starts.
  serve: function (work) {
    const waiting = [];
    let started = false;
    self.Module = {
      noInitialRun: true,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      onRuntimeInitialized: function () {
        started = true;
        work(waiting);
      },
    };
    self.onmessage = function (e) {
      waiting.push(e.data);
      if (started) work(waiting);
    };
  },
};
