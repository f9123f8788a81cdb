// A page's task away from its program (kit/platforms/web/web_task_host.h, on the gallery's module,
// which has the task set and the programs to draw a target with): each message { id, op, ... } is
// answered with { id, answer }, in the order they came. op is 'open' (program, set, text), 'resume'
// (program, number, text: a resumed session's task number and target line), 'field'
// (w, h: the target's field scaled), 'check' (a run's picture: what it came to and the task's grade)
// or 'make' (program, text).
'use strict';
importScripts('module_call.js');

function answer(job) {
  if (job.op === 'open') {
    return JSON.parse(KitCall.withText(job.program, function (program) {
      return KitCall.withText(job.text, function (at, size) { return KitCall.text(Module._kit_task_open(program, job.set ? 1 : 0, at, size)); });
    }));
  }
  if (job.op === 'resume') {
    return JSON.parse(KitCall.withText(job.program, function (program) {
      return KitCall.withText(job.text, function (at, size) { return KitCall.text(Module._kit_task_resume(program, job.number, at, size)); });
    }));
  }
  if (job.op === 'make') {
    return KitCall.withText(job.program, function (program) {
      return KitCall.withText(job.text, function (at, size) { return KitCall.text(Module._kit_task_make(program, at, size)); });
    });
  }
  if (job.op === 'check') {
    return KitCall.withBytes(job.squares, function (squares) {
      return KitCall.withBytes(new Uint8Array(job.segments.buffer), function (segments) {
        const checked = KitCall.text(Module._kit_task_check(job.painting ? 1 : 0, job.commands, squares, segments, job.segments.length / 4));
        return checked ? JSON.parse(checked) : null;
      });
    });
  }
  const rect = Module._malloc(16);
  try {
    const at = Module._kit_task_field(job.w, job.h, rect);
    const r = new Int32Array(Module.HEAPU8.buffer, rect, 4).slice();
    if (at === 0 || r[2] <= 0 || r[3] <= 0) return null;
    return { w: r[2], h: r[3], pixels: Module.HEAPU8.slice(at, at + r[2] * r[3] * 4) };
  } finally {
    Module._free(rect);
  }
}

KitCall.serve(function (waiting) {
  while (waiting.length > 0) {
    const job = waiting.shift();
    self.postMessage({ id: job.id, answer: answer(job) });
  }
});
importScripts('gallery.js');
