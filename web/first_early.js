// The program's first picture, readied in the page's head while the page's scripts are still on
// their way: the picture (made by the replay tool from the program's start, the same for every
// variant) decoded into the kit's own sharp scaler (a few kilobytes of WebAssembly), and the
// scaler run once at the window's size, so that all its memory is there. Once the page is placed,
// first_picture.js only scales it to the canvas and puts it there. The build puts this script
// into the page, before anything that could hold it up.
'use strict';

var KitFirstEarly = (function () {
  const W = 640, H = 480;
  const picture = 'data:image/png;base64,@FIRST@';
  const scalerWasm = '@SCALER_WASM@';

  function base64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  // Every import of the scaler is one it never calls (it neither prints nor fails).
  function start(module) {
    const imports = {};
    for (const i of WebAssembly.Module.imports(module)) {
      imports[i.module] = imports[i.module] || {};
      imports[i.module][i.name] = function () { throw new Error('the scaler called ' + i.name); };
    }
    const instance = new WebAssembly.Instance(module, imports);
    if (instance.exports._initialize) instance.exports._initialize();  // its statics
    return instance.exports;
  }
  // Compiled here and now: a few kilobytes compile in well under a millisecond, where a compilation
  // handed to the browser comes back only after other work of the page's start. A browser that
  // compiles no WebAssembly on the page's own thread compiles it its way.
  const scaler = new Promise(function (resolve) {
    const bytes = base64(scalerWasm);
    try {
      resolve(start(new WebAssembly.Module(bytes)));
    } catch (e) {
      resolve(WebAssembly.compile(bytes).then(start));
    }
  });
  const png = new Image();
  const decoded = new Promise(function (resolve, reject) {
    png.onload = resolve;
    png.onerror = function () { reject(new Error('the picture does not decode')); };
  });
  png.src = picture;

  // The picture's pixels, R, G, B, A as a canvas has them.
  function pixels() {
    const c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(png, 0, 0);
    return g.getImageData(0, 0, W, H).data;
  }

  // Gives scale(w, h): the picture at w x h device pixels, RGBA, in the scaler's memory until the
  // next call; or null.
  return Promise.all([scaler, decoded]).then(function ([exports]) {
    new Uint8Array(exports.memory.buffer, exports.kit_first_picture(), W * H * 4).set(pixels());
    function scale(w, h) {
      return new Uint8ClampedArray(exports.memory.buffer, exports.kit_first_scale(w, h), w * h * 4);
    }
    // No picture on the page is larger than the largest on the screen (the window's size would
    // have the browser lay the page out here, as it is still coming, and again once it is placed).
    const dpr = window.devicePixelRatio || 1;
    const m = Math.max(1, Math.floor(Math.min(screen.width * dpr / 4, screen.height * dpr / 3)));
    scale(4 * m, 3 * m);
    return scale;
  }).catch(function (e) {
    console.warn('The first picture could not be shown early: ' + e);
    return null;
  });
})();
