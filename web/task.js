// The tasks of the painter and the plotter on the page, fetched by task_start.js when needed. The
// address names one of the set (?task=5, ?task=stairs), or a task link's fragment holds a teacher's
// session (#task=..., packed as a session link is); the task set judges either
// (kit/platforms/web/web_task_host.h) before the program starts (in a worker of its own,
// task_worker.js), and refuses what is none with a message. The target (task_start.js makes it) is
// the task's field as the module draws it with the kit's scaler, beside or under the picture
// (layout.js places it), with what the last run came to. «Сделать задание» hands out the running
// session as a task link, once its last run has drawn something. It fills in KitTask.
'use strict';

(function (state) {
  const damaged = 'Ссылка на задание испорчена или обрезана. Программа открыта без задания.';
  const asked = state.asked, linked = state.linked;
  const figure = state.parts.figure, holder = state.parts.holder, canvas = state.parts.canvas;
  const title = state.parts.title, told = state.parts.told;

  let field = null;  // the target's field in picture pixels, once a task is open
  const program = document.body.dataset.program;

  // The task's own module in a worker (task_worker.js), made when first needed; call gives its
  // answer, or rejects when the worker cannot start.
  let worker = null, failed = null, calls = 0;
  const answers = new Map();
  function call(job) {
    if (worker === null) {
      worker = new Worker('task_worker.js');
      worker.onmessage = function (e) {
        const done = answers.get(e.data.id);
        answers.delete(e.data.id);
        if (done) done.resolve(e.data.answer);
      };
      worker.onerror = function (e) {
        failed = e.message || 'the task worker failed';
        for (const done of answers.values()) done.reject(new Error(failed));
        answers.clear();
      };
    }
    if (failed !== null) return Promise.reject(new Error(failed));
    return new Promise(function (resolve, reject) {
      const id = ++calls;
      answers.set(id, { resolve: resolve, reject: reject });
      worker.postMessage(Object.assign({ id: id }, job));
    });
  }

  async function choose() {
    if (linked !== null) {
      try {
        return { set: false, text: await KitLink.unpack(linked) };
      } catch (e) {
        console.warn('The task link holds no session: ' + e);
        state.refuse(damaged);
        return null;
      }
    }
    return asked === null ? null : { set: true, text: asked };
  }
  const chosen = choose();

  // The task the program runs with: its number in the set, -1 a teacher's, 0 none; and a teacher's
  // picture as the session keeps it, its target line. A resumed session (headerTask, headerTarget:
  // what its first lines hold) goes on with its own task where the address names none.
  const none = state.none;
  async function decide(headerTask, headerTarget) {
    const ask = await chosen;
    if (ask === null && headerTask <= 0 && !headerTarget) return none;
    let opened;
    try {
      opened = await call(ask !== null ? { op: 'open', program: program, set: ask.set, text: ask.text }
        : { op: 'resume', program: program, number: headerTask, text: headerTarget });
    } catch (e) {
      console.warn('The task could not be opened: ' + e);
      state.refuse(state.unloaded);
      return none;
    }
    if (opened.refusal !== undefined) {
      state.refuse(opened.refusal);
      return none;
    }
    field = { w: opened.field[0], h: opened.field[1] };
    title.textContent = opened.title;
    figure.dataset.task = opened.number > 0 ? String(opened.number) : 'teacher';
    figure.hidden = false;
    shown = '';
    KitLayout.layout();
    paint();
    return { number: opened.number > 0 ? opened.number : -1, target: opened.target };
  }

  // The field scaled as it shows in a picture whose field would fit the target's side; scaled again
  // only when that size changes (shown: the size asked for last, reset for a task just opened).
  let painted = 0, shown = '';
  async function paint() {
    if (field === null || figure.hidden) return;
    const dpr = window.devicePixelRatio || 1;
    const side = Math.floor(Number(figure.dataset.side || 0) * dpr);
    holder.style.width = holder.style.height = (side / dpr) + 'px';
    const m = Math.floor(side * 160 / Math.max(field.w, field.h));
    if (m < 1 || shown === m + '@' + dpr) return;
    shown = m + '@' + dpr;
    const ticket = ++painted;
    let part;
    try {
      part = await call({ op: 'field', w: 4 * m, h: 3 * m });
    } catch (e) {
      shown = '';
      return;
    }
    if (ticket !== painted || part === null) return;
    canvas.width = part.w;
    canvas.height = part.h;
    canvas.style.width = (part.w / dpr) + 'px';
    canvas.style.height = (part.h / dpr) + 'px';
    canvas.getContext('2d', { alpha: false }).putImageData(new ImageData(new Uint8ClampedArray(part.pixels.buffer), part.w, part.h), 0, 0);
    figure.dataset.painted = String(ticket);
  }

  // «Сделать задание»: the running session as a link whose target is the picture its last run left.
  async function make() {
    let why;
    try {
      why = await call({ op: 'make', program: program, text: KitRecord.text() });
    } catch (e) {
      why = state.unmade;
    }
    if (why) {
      KitNotice.say(why);
      return;
    }
    KitSessionBar.shareLink(state.linkStart, 'Ссылка на задание скопирована. Открыв её, ученик увидит эту картинку как образец.');
  }

  Object.assign(state, {
    paint: paint,
    // The task as decide gives it, once task_start.js has fetched this.
    open: decide,
    make: make,
    // A run of the program: checked, what it came to told as the window tells it, and the task's
    // grade to a learning platform (scorm.js).
    run: function (painting, commands, squares, segments) {
      call({ op: 'check', painting: painting, commands: commands, squares: squares, segments: segments }).then(function (checked) {
        if (!checked) return;
        told.textContent = checked.notice;
        KitNotice.say(checked.notice);
        KitScorm.result(checked.outcome, checked.score);
      }, function () {});
    },
  });
})(KitTask);
