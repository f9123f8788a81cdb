// The 16 colours of the programs' pictures, their greys on paper, and a picture of colour indices
// (640x480, as the module gives it) painted into RGBA pixels.
'use strict';

var KitPalette = (function () {
  const colours = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  ];

  function paint(indices, rgba) {
    for (let i = 0; i < indices.length; ++i) {
      const rgb = colours[indices[i] & 15];
      rgba[i * 4] = rgb >> 16;
      rgba[i * 4 + 1] = (rgb >> 8) & 255;
      rgba[i * 4 + 2] = rgb & 255;
      rgba[i * 4 + 3] = 255;
    }
  }

  // Each colour as a grey for printing ink on white («Ч/Б»): black paper white, white lines black,
  // and every two colours the programs draw side by side at least 24 levels apart
  // (tests/web/ink.mjs finds the pairs in the programs' pictures). They need nine greys, from 0 to
  // 192 (a lighter one hardly shows on paper), for fifteen colours: each as near its lightness,
  // turned over, as the pairs allow, the more so for the colours that cover much of a picture
  // (flowtrace's panels and ground, light so as to take little ink).
  const ink = [255, 192, 24, 144, 120, 48, 96, 72, 168, 144, 96, 48, 144, 96, 0, 0];

  return { colours: colours, ink: ink, paint: paint };
})();
