// The 16 colours of the programs' pictures, and a picture of colour indices (640x480, as the
// module gives it) painted into RGBA pixels.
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

  return { colours: colours, paint: paint };
})();
