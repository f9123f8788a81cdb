// Variants: the number a session's random tasks are drawn from, by the name teachers use. On a
// program's page whose tasks are drawn at random (body data-variant="shown") the bar says which
// variant runs, so that a teacher can read it off any pupil's screen; on the index, the field
// "Вариант" opens every program with the variant typed into it (?variant=N).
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

  return {
    // The variant of the session that runs (a resumed one's own); said only where tasks are drawn.
    show: function (variant) {
      if (!shown || document.body.dataset.variant !== 'shown') return;
      shown.textContent = 'вариант ' + variant;
      shown.hidden = false;
    },
  };
})();
