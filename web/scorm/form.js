// The index's «Для платформы»: a teacher picks a program (and a task, or for flowtrace the variant
// of the index's field) and the edition of SCORM, and downloads the package, assembled here from
// the site's files as the build assembles its own (web/scorm/package.js). Loaded only when opened.
'use strict';

(function () {
  const form = document.getElementById('platform-form');
  const program = document.getElementById('platform-program');
  const task = document.getElementById('platform-task');
  const taskLabel = document.getElementById('platform-task-label');
  const edition = document.getElementById('platform-edition');
  const state = document.getElementById('platform-state');
  const variantField = document.getElementById('variant-field');
  const button = form.querySelector('button');
  let described = null;

  function option(select, value, text) {
    const o = document.createElement('option');
    o.value = value;
    o.textContent = text;
    select.appendChild(o);
  }

  function showTasks() {
    const p = described.programs[program.value];
    task.textContent = '';
    taskLabel.hidden = !p || p.choice !== 'task';
    if (taskLabel.hidden) return;
    option(task, '', 'без задания');
    for (const t of p.tasks) option(task, String(t[0]), t[0] + '. ' + t[2]);
  }

  // The variant of the index's field, when it holds one (variant.js holds the field to the rule).
  function variant() {
    const text = variantField ? variantField.value.trim() : '';
    return text !== '' && variantField.validity.valid ? String(Number(text)) : '';
  }

  function read(file) {
    return fetch(file, { cache: 'no-cache' }).then(function (r) {
      if (!r.ok) throw new Error(file + ': ' + r.status);
      return r.arrayBuffer();
    }).then(function (b) { return new Uint8Array(b); });
  }

  form.addEventListener('submit', function (e) {
    e.preventDefault();
    const p = described.programs[program.value];
    let choice = null, number = '';
    if (p && p.choice === 'task' && task.value) {
      choice = 'task';
      number = task.value;
    } else if (p && p.choice === 'variant' && variant()) {
      choice = 'variant';
      number = variant();
    }
    button.disabled = true;
    state.textContent = 'Собираю пакет…';
    KitScormPackage.make(described, program.value, edition.value, choice, number, read).then(function (made) {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([made.bytes], { type: 'application/zip' }));
      a.download = made.name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
      state.textContent = 'Готово: ' + made.name;
    }).catch(function (error) {
      state.textContent = 'Не удалось собрать пакет. Проверьте связь с сетью и попробуйте ещё раз.';
      console.warn('No package: ' + error);
    }).finally(function () { button.disabled = false; });
  });

  state.textContent = 'Загрузка…';
  read('scorm/packages.json').then(function (bytes) {
    described = JSON.parse(new TextDecoder().decode(bytes));
    for (const name of described.order) option(program, name, described.programs[name].title);
    option(program, 'all', 'Все программы сразу');
    for (const e of described.editions) option(edition, e, e);
    program.addEventListener('change', showTasks);
    showTasks();
    state.textContent = '';
    button.disabled = false;
  }).catch(function (error) {
    state.textContent = 'Не удалось загрузить список пакетов. Проверьте связь с сетью и попробуйте ещё раз.';
    console.warn('No packages: ' + error);
  });
})();
