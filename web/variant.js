// Variants: the number a session's random tasks are drawn from, by the name teachers use. On a
// program's page whose tasks are drawn at random (body data-variant="shown") the bar says which
// variant runs, and the task shown, so that a teacher can read it off any pupil's screen and match
// it with a worksheet; on the index, the field "Вариант" opens every program with the variant typed
// into it (?variant=N).
'use strict';

var KitVariant = (function () {
  const shown = document.getElementById('variant');
  const field = document.getElementById('variant-field');

  if (field) {
    const links = Array.from(document.querySelectorAll('main a.card'));
    const update = function () {
      const text = field.value.trim();
      const ok = /^[0-9]{1,10}$/.test(text) && Number(text) <= 4294967295;
      field.setCustomValidity(text === '' || ok ? '' : 'Вариант — это целое число от 0 до 4294967295');
      for (const a of links) {
        const url = new URL(a.getAttribute('href'), location.href);
        if (ok) url.searchParams.set('variant', String(Number(text)));
        else url.searchParams.delete('variant');
        a.href = url.pathname.split('/').pop() + url.search;
      }
    };
    field.addEventListener('input', update);
    update();
  }

  // "вариант 1234 · задание 3": the variant where tasks are drawn, and the task the program shows.
  let variantText = '';
  let taskNumber = 0;
  const tell = function () {
    if (!shown) return;
    shown.textContent = [variantText, taskNumber > 0 ? 'задание ' + taskNumber : ''].filter(Boolean).join(' · ');
    shown.hidden = shown.textContent === '';
  };

  return {
    // The variant of the session that runs (a resumed one's own); said only where tasks are drawn.
    show: function (variant) {
      if (document.body.dataset.variant === 'shown') variantText = 'вариант ' + variant;
      taskNumber = 0;
      tell();
    },
    // The number of the task the program shows in its mode; 0: none.
    task: function (number) {
      taskNumber = number;
      tell();
    },
  };
})();
