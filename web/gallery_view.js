// The gallery's cards as the teacher looks at them and prints them: the filter by program, the
// count, the results (the summary, the order, the class's variant), the print's heading, the pictures one to one in device pixels (or half that, "Мелко"), and "Ч/Б", which shows
// and prints each picture ink on white. Shared by class.html and the file that `replay gallery` writes (after palette.js);
// each card is a figure.card with data-session, and data-program or data-refused.
'use strict';

var KitGalleryView = (function () {
  // Ink on white: each colour's grey on paper.
  const ink = new Map(KitPalette.colours.map(function (rgb, i) { return [rgb, KitPalette.ink[i]]; }));

  const cards = document.getElementById('cards');
  const filter = document.getElementById('filter');
  const count = document.getElementById('count');
  const inkBox = document.getElementById('ink');
  const resultFilter = document.getElementById('result-filter');
  const order = document.getElementById('order');
  const classVariant = document.getElementById('class-variant');
  const summary = document.getElementById('summary');
  const className = document.getElementById('class-name');
  // The print's heading, above the cards.
  const head = document.createElement('section');
  head.id = 'print-head';
  cards.parentNode.insertBefore(head, cards);
  // The results in the order "по итогу" shows them; cards that did not open come last.
  const resultRank = { solved: 0, unsolved: 1, ran: 2, unfinished: 3 };
  let byName = true;  // the cards are in the order of names

  // Russian numbers take one of three forms of the word: 1 работа, 2 работы, 5 работ.
  function counted(n, one, few, many) {
    const tens = n % 100, units = n % 10;
    if (tens >= 11 && tens <= 14) return n + ' ' + many;
    return n + ' ' + (units === 1 ? one : units >= 2 && units <= 4 ? few : many);
  }

  function all() { return Array.from(cards.querySelectorAll('figure.card')); }

  function update() {
    const list = all();
    const refused = list.filter(function (c) { return c.dataset.refused !== undefined; }).length;
    count.textContent = counted(list.length, 'работа', 'работы', 'работ') +
      (refused ? ', ' + refused + (refused % 10 === 1 && refused % 100 !== 11 ? ' не открылась' : ' не открылись') : '');
    // The programs the cards have, each once, in the order of their first card.
    const programs = new Map();
    for (const c of list) {
      if (c.dataset.program && !programs.has(c.dataset.program)) programs.set(c.dataset.program, c.dataset.title);
    }
    const chosen = filter.value;
    while (filter.options.length > 1) filter.remove(1);
    for (const [name, title] of programs) filter.add(new Option(title, name));
    filter.value = programs.has(chosen) ? chosen : '';
    for (const c of list) {
      c.hidden = (filter.value !== '' && c.dataset.program !== filter.value) ||
        (resultFilter.value !== '' && c.dataset.result !== resultFilter.value);
    }
    results(list, refused);
    heading(list);
    if (inkBox.checked) list.forEach(inkPicture);
  }

  // "Работы класса 7Б", then the day, the count, and the files that did not open: their cards
  // are not printed.
  function heading(list) {
    const title = document.createElement('h2');
    title.textContent = ('Работы класса ' + className.value.trim()).trim();
    const line = document.createElement('p');
    line.textContent = new Date().toLocaleDateString('ru-RU', { day: 'numeric', month: 'long', year: 'numeric' }) +
      ' · ' + (summary.textContent || count.textContent);
    const failed = list.filter(function (c) { return c.dataset.refused !== undefined; });
    head.replaceChildren(title, line);
    if (failed.length === 0) return;
    const names = document.createElement('p');
    names.textContent = (failed.length === 1 ? 'Не открылась: ' : 'Не открылись: ') +
      failed.map(function (c) { return c.dataset.session; }).join(', ');
    head.appendChild(names);
  }

  // The summary, the cards of another variant than the class's, and the cards' order: all from
  // the results the cards carry (data-result, data-variant, data-time), on the cards that have them.
  function results(list, refused) {
    const judged = list.filter(function (c) { return c.dataset.result !== undefined; });
    const solved = judged.filter(function (c) { return c.dataset.result === 'solved'; }).length;
    summary.textContent = judged.length === 0 ? '' : 'решили ' + solved + ' из ' + list.length +
      (refused ? (refused % 10 === 1 && refused % 100 !== 11 ? '; не открылась ' : '; не открылись ') + refused : '');
    const variant = classVariant.value.trim();
    for (const c of judged) {
      const other = variant !== '' && Boolean(c.dataset.variant) && c.dataset.variant !== variant;
      c.classList.toggle('other-variant', other);
      let flag = c.querySelector('.flag');
      if (other && !flag) {
        flag = document.createElement('span');
        flag.className = 'flag';
        c.querySelector('figcaption').appendChild(flag);
      }
      if (flag) {
        flag.hidden = !other;
        flag.textContent = 'другой вариант: ' + c.dataset.variant;
      }
    }
    // The pages keep their cards in the order of names (data-order numbers it while it is shown),
    // which is come back to, and breaks ties in the other orders.
    const rank = function (c) { return c.dataset.order === undefined ? list.length : Number(c.dataset.order); };
    const key = function (c) {
      if (order.value === 'result') return c.dataset.result in resultRank ? resultRank[c.dataset.result] : 4;
      if (order.value === 'time') return c.dataset.time === undefined ? Infinity : Number(c.dataset.time);
      return 0;
    };
    const sorted = order.value === 'name' && byName ? list :
      list.slice().sort(function (a, b) { return (key(a) - key(b)) || (rank(a) - rank(b)); });
    byName = order.value === 'name';
    if (byName) sorted.forEach(function (c, i) { c.dataset.order = i; });
    if (sorted.some(function (c, i) { return c !== list[i]; })) sorted.forEach(function (c) { cards.appendChild(c); });
  }

  // The card's picture ink on white, made once, beside the colour one.
  function inkPicture(card) {
    const colour = card.querySelector('img.final');
    if (!colour || card.querySelector('img.ink')) return;
    const made = document.createElement('img');
    made.className = 'ink';
    made.alt = colour.alt;
    made.width = 640;
    made.height = 480;
    card.insertBefore(made, colour.nextSibling);
    const draw = function () {
      const canvas = document.createElement('canvas');
      canvas.width = 640;
      canvas.height = 480;
      const ctx = canvas.getContext('2d');
      ctx.drawImage(colour, 0, 0);
      const image = ctx.getImageData(0, 0, 640, 480);
      const d = image.data;
      for (let i = 0; i < d.length; i += 4) {
        const grey = ink.get((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        d[i] = d[i + 1] = d[i + 2] = grey === undefined ? 255 : grey;
      }
      ctx.putImageData(image, 0, 0);
      made.src = canvas.toDataURL('image/png');
    };
    if (colour.complete && colour.naturalWidth) draw();
    else colour.addEventListener('load', draw, { once: true });
  }

  // 640 device pixels wide, whatever the display's density and the page's zoom.
  function size() {
    document.documentElement.style.setProperty('--picture-width', (640 / (window.devicePixelRatio || 1)) + 'px');
  }

  filter.addEventListener('change', update);
  resultFilter.addEventListener('change', update);
  order.addEventListener('change', update);
  classVariant.addEventListener('input', update);
  className.addEventListener('input', update);
  window.addEventListener('beforeprint', function () { heading(all()); });  // the day it is printed
  inkBox.addEventListener('change', function () {
    document.body.classList.toggle('ink', inkBox.checked);
    if (inkBox.checked) all().forEach(inkPicture);
  });
  const small = document.getElementById('small');
  small.addEventListener('change', function () { document.body.classList.toggle('small', small.checked); });
  document.getElementById('print').addEventListener('click', function () { window.print(); });
  window.addEventListener('resize', size);
  size();
  update();

  return { update: update, counted: counted };
})();
