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

  // ?variant=N, or ?seed=N as the replay tool names it; read by the window's rule, in the module.
  const params = new URLSearchParams(location.search);
  const asked = params.get('variant') !== null ? params.get('variant') : params.get('seed');
  let refusal = null;  // { drawn, message } when the address asked for what is no variant
  // "вариант 1234 · задание 3": the variant where tasks are drawn, and the task the program shows.
  let variantText = '';
  let taskNumber = 0;
  let refusalText = '';  // said until the first task: the variant asked for was none
  const tell = function () {
    if (!shown) return;
    shown.textContent = taskNumber > 0 ? [variantText, 'задание ' + taskNumber].filter(Boolean).join(' · ')
      : refusalText || variantText;
    shown.hidden = shown.textContent === '';
  };

  return {
    // What Randomize draws from when the program asks (the module runs): the variant asked for, else
    // one from 1 to most, with a word for the pupil when the address asked for something else.
    seed: function (most) {
      if (asked !== null && asked !== '') {
        const variant = KitCall.withText(asked, function (at) { return Module._kit_web_variant_read(at); });
        if (variant >= 0) return variant;
      }
      const drawn = 1 + Math.floor(Math.random() * most);
      if (asked !== null && asked !== '') {
        refusal = { drawn: drawn, message: KitCall.withText(asked, function (at) {
          return KitCall.text(Module._kit_web_variant_refused(at, drawn));
        }) };
      }
      return drawn;
    },
    // The variant of the session that runs (a resumed one's own); said only where tasks are drawn.
    show: function (variant) {
      if (document.body.dataset.variant === 'shown') {
        variantText = 'вариант ' + variant;
        refusalText = refusal && refusal.drawn === variant ? refusal.message : '';
      }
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
