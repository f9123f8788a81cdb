// The page "Листы заданий": the form's choices give flowtrace's tasks of one variant as pages to
// print, with the key, made in the worksheets module by the code of flowtrace-worksheet's PDF, and
// the key as JSON to download. The address keeps the choices (?mode=&variant=&count=&per-page=), so
// a link opens the same sheets. A module that does not load is said in plain words with a retry.
'use strict';

(function () {
  const $ = function (id) { return document.getElementById(id); };
  const maxVariant = 4294967295;
  let module = null;
  let modes = [];  // [name, words] in the module's order
  let keyUrl = null;

  function say(text) {
    $('problem').textContent = text;
    $('problem').hidden = !text;
  }

  function failed(why) {
    console.error('The worksheets could not be loaded: ' + why);
    $('loading').hidden = true;
    $('failed').hidden = false;
  }

  // A whole number of digits alone within low..high, or null.
  function whole(text, low, high) {
    const t = text.trim();
    if (!/^[0-9]{1,10}$/.test(t)) return null;
    const n = Number(t);
    return n >= low && n <= high ? n : null;
  }

  // The choices, or null with what is wrong said on the page.
  function choices() {
    const variant = whole($('variant').value, 0, maxVariant);
    if (variant === null) {
      say('Вариант — это целое число от 0 до ' + maxVariant + '.');
      return null;
    }
    const count = whole($('count').value, 1, 100);
    if (count === null) {
      say('Заданий может быть от 1 до 100.');
      return null;
    }
    say('');
    return { mode: $('mode').selectedIndex, variant: variant, count: count, perPage: Number($('per-page').value) };
  }

  function show() {
    const c = choices();
    if (!c) {
      // The sheets of other choices are not left under what is wrong with these.
      $('pages').replaceChildren();
      $('key-json').hidden = true;
      return;
    }
    const text = function (ptr) { return module.UTF8ToString(ptr); };
    $('pages').innerHTML = text(module._WorksheetSheets(c.mode, c.variant, c.count, c.perPage));
    document.title = text(module._WorksheetTitle(c.mode, c.variant, c.count));
    const key = new Blob([text(module._WorksheetKey(c.mode, c.variant, c.count))], { type: 'application/json' });
    if (keyUrl) URL.revokeObjectURL(keyUrl);
    keyUrl = URL.createObjectURL(key);
    const link = $('key-json');
    link.href = keyUrl;
    link.download = 'flowtrace-' + modes[c.mode][0] + '-variant-' + c.variant + '.json';
    link.hidden = false;
    const address = new URLSearchParams({ mode: modes[c.mode][0], variant: c.variant, count: c.count, 'per-page': c.perPage });
    history.replaceState(null, '', '?' + address);
  }

  // The choices of the address, where it has them; a variant is drawn as the programs draw one.
  // Gives what is wrong with them, or ''.
  function fromAddress() {
    const q = new URLSearchParams(location.search);
    const mode = modes.findIndex(function (m) { return m[0] === q.get('mode'); });
    if (mode >= 0) $('mode').selectedIndex = mode;
    const wrong = q.get('mode') !== null && mode < 0
      ? 'Задач «' + q.get('mode') + '» нет. Выберите задачи в списке и нажмите «Показать».' : '';
    $('variant').value = q.get('variant') || String(1 + Math.floor(Math.random() * 9999));
    if (q.get('count')) $('count').value = q.get('count');
    if (q.get('per-page') === '2') $('per-page').value = '2';
    return wrong;
  }

  function ready(m) {
    module = m;
    modes = m.UTF8ToString(m._WorksheetModes()).split('\n').filter(Boolean).map(function (l) { return l.split('\t'); });
    for (const [name, words] of modes) {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = words;
      $('mode').append(option);
    }
    const wrong = fromAddress();
    for (const id of ['mode', 'show', 'print']) $(id).disabled = false;
    $('loading').hidden = true;
    $('choices').addEventListener('submit', function (e) {
      e.preventDefault();
      show();
    });
    for (const id of ['mode', 'per-page']) $(id).addEventListener('change', show);
    $('print').addEventListener('click', function () {
      show();
      if (!$('problem').hidden) return;
      window.print();
    });
    if (wrong) say(wrong);
    else show();
    document.body.dataset.ready = '1';
  }

  if (typeof Worksheets !== 'function') {
    failed('worksheets.js did not load');
    return;
  }
  Worksheets().then(ready).catch(function (e) { failed(e); });
})();
