// The painter's and the plotter's pages hold this at once, and task.js (the task set, its worker
// and the target's painting) only when it is needed: at once when the address asks for a task
// (?task=5, #task=...), when a resumed session goes on with one, or on «Сделать задание». Most
// visits have no task and fetch none of it. The target's figure and the button are made here, so
// that the page is laid out with them from the start; task.js fills in KitTask.
'use strict';

var KitTask = (function () {
  const linkStart = '#task=';
  const asked = new URLSearchParams(location.search).get('task');
  const linked = location.hash.startsWith(linkStart) ? location.hash.slice(linkStart.length) : null;

  // The target (the element marked data-task), shown at once when a task is asked for.
  const figure = document.createElement('figure');
  figure.id = 'task';
  figure.dataset.task = '';
  figure.hidden = asked === null && linked === null;
  const holder = document.createElement('div');
  holder.className = 'target';
  const canvas = document.createElement('canvas');
  canvas.width = 0;
  canvas.height = 0;
  holder.appendChild(canvas);
  const caption = document.createElement('figcaption');
  const title = document.createElement('b');
  title.textContent = 'Задание';
  const told = document.createElement('span');
  told.id = 'task-notice';
  told.textContent = 'Нарисуй такую же картинку.';
  caption.appendChild(title);
  caption.appendChild(told);
  figure.appendChild(holder);
  figure.appendChild(caption);
  document.body.appendChild(figure);

  const make = document.createElement('button');
  make.type = 'button';
  make.id = 'task-make';
  make.textContent = 'Сделать задание';
  make.title = 'Ссылка-задание: открыв её, ученик увидит картинку последнего запуска как образец';
  make.disabled = true;  // until the program runs
  const bar = document.getElementById('bar');
  if (bar) bar.insertBefore(make, document.getElementById('fullscreen'));
  document.addEventListener('kitstarted', function () { make.disabled = false; });

  // task.js, fetched once; settled true once it has filled in KitTask, false when it could not come.
  let loading = null;
  function load() {
    if (loading === null) {
      loading = new Promise(function (resolve) {
        const script = document.createElement('script');
        script.onload = function () { resolve(true); };
        script.onerror = function () { resolve(false); };
        script.src = 'task.js';
        document.head.appendChild(script);
      });
    }
    return loading;
  }
  if (asked !== null || linked !== null) load();

  const none = { number: 0, target: '' };
  const unloaded = 'Задание не открылось: браузер не загрузил его. Программа открыта без задания.';
  const unmade = 'Задание не сделать: браузер не загрузил нужную часть. Попробуй ещё раз.';
  const state = {
    none: none,
    unloaded: unloaded,
    unmade: unmade,
    linkStart: linkStart,
    asked: asked,
    linked: linked,
    parts: { figure: figure, holder: holder, canvas: canvas, title: title, told: told },
    paint: function () {},
    // No task after all: the target hidden, and why said.
    refuse: function (message) {
      figure.hidden = true;
      if (message) KitNotice.say(message);
      KitLayout.layout();
    },
    // For the program's backend, before it starts: the task, none unless the address or the resumed
    // session's first lines (headerTask, headerTarget) name one.
    pending: async function (headerTask, headerTarget) {
      if (asked === null && linked === null && headerTask <= 0 && !headerTarget) return none;
      if (!(await load())) {
        state.refuse(unloaded);
        return none;
      }
      return state.open(headerTask, headerTarget);
    },
  };
  make.addEventListener('click', async function () {
    make.blur();  // Enter and Space belong to the program
    if (await load()) state.make();
    else KitNotice.say(unmade);
  });

  // A task link pasted into the address bar of this page: the page opens it as it opens any.
  window.addEventListener('hashchange', function () {
    if (location.hash.startsWith(linkStart)) location.reload();
  });
  return state;
})();
