// Makes the gallery's cards away from the page, so that it stays responsive: each message is the
// bytes of one file (none: it could not be read), or why the page refused it; the gallery's module
// (the programs' code with its calls) checks the bytes as a saved session, plays it to its end
// (kit/platforms/web/web_gallery.cpp) and the answer is the card: the program, its facts and the
// last picture as PNG, or why the file was refused, and its row of the class's table; and with
// every card its key in the cards' order.
'use strict';

importScripts('palette.js', 'module_call.js');

function card(job) {
  const answer = JSON.parse(KitCall.text(KitCall.withText(job.name, function (name) {
    if (job.refusal) return KitCall.withText(job.refusal, function (why) { return Module._kit_gallery_refused(name, why); });
    return job.bytes ? KitCall.withBytes(job.bytes, function (at, size) { return Module._kit_gallery_card(name, at, size); })
      : Module._kit_gallery_card(name, 0, -1);
  })));
  if (answer.picture) answer.picture = Module.HEAPU8.slice(answer.picture, answer.picture + 640 * 480);
  return answer;
}

// The picture's colour indices as a PNG; without OffscreenCanvas the page makes it.
async function png(indices) {
  if (typeof OffscreenCanvas !== 'function') return null;
  const canvas = new OffscreenCanvas(640, 480);
  const ctx = canvas.getContext('2d');
  const image = ctx.createImageData(640, 480);
  KitPalette.paint(indices, image.data);
  ctx.putImageData(image, 0, 0);
  return canvas.convertToBlob({ type: 'image/png' });
}

let busy = false;

async function work(waiting) {
  if (busy) return;
  busy = true;
  while (waiting.length > 0) {
    const job = waiting.shift();
    const answer = card(job);
    answer.order = KitCall.withText(job.name, function (at) { return KitCall.text(Module._kit_gallery_order(at)); });
    if (answer.picture) answer.png = await png(answer.picture);
    if (answer.png) answer.picture = null;
    self.postMessage({ id: job.id, answer: answer });
  }
  busy = false;
}

KitCall.serve(work);
importScripts('gallery.js');
