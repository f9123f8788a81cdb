// The pupil's name on a program's page: a small field in the bar asks «Как тебя зовут?», and the
// browser keeps the answer for every program of the site, to be changed or left empty. A saved
// session carries it (session.js hands it to the program, which writes the saved copy).
'use strict';

var KitPupil = (function () {
  const key = 'executors-pupil';
  const field = document.createElement('input');
  field.id = 'pupil';
  field.type = 'text';
  field.maxLength = 80;
  field.placeholder = 'Как тебя зовут?';
  field.title = 'Имя и класс, например: Иванов Петя, 7Б. Они будут в сохранённой работе.';
  field.spellcheck = false;
  field.setAttribute('aria-label', 'Как тебя зовут?');
  try {
    field.value = localStorage.getItem(key) || '';
  } catch (e) {
    // no storage: the field starts empty
  }
  // A learning platform names the pupil (scorm.js).
  KitScorm.ready.then(function () { if (KitScorm.pupil) field.value = KitScorm.pupil; });
  field.addEventListener('change', function () {
    try {
      if (field.value.trim()) localStorage.setItem(key, field.value.trim());
      else localStorage.removeItem(key);
    } catch (e) {
      // no storage: the name lasts as long as the page
    }
  });
  // Keys typed into the field are its own, not the program's; Enter and Esc give them back.
  for (const type of ['keydown', 'keypress', 'keyup']) {
    window.addEventListener(type, function (e) {
      if (e.target !== field) return;
      e.stopImmediatePropagation();
      if (type === 'keydown' && (e.key === 'Enter' || e.key === 'Escape')) {
        field.blur();
        const canvas = document.getElementById('screen');
        if (canvas) canvas.focus();
      }
    }, true);
  }
  const bar = document.getElementById('bar');
  if (bar) {
    bar.insertBefore(field, document.getElementById('save') || document.getElementById('fullscreen'));
    if (window.KitPage) KitPage.layout();
  }

  return {
    // What the pupil typed, perhaps nothing.
    name: function () { return field.value.trim(); },
  };
})();
