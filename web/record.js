// The page's recording of the session: the program's backend hands over every line of the replay
// script it notes (from the program's start, in the page's memory only), and the bar's button
// saves them as a file that the replay tool plays back to the same picture.
'use strict';

var KitRecord = (function () {
  const lines = [];
  let tail = '';
  let on = false;
  const program = document.body.dataset.program || 'program';

  // The script so far; its last line is the time since the last input, so that a replay ends
  // at the moment of saving.
  function text() {
    tail = '';
    if (typeof Module !== 'undefined' && typeof Module._kit_web_record_tail === 'function') {
      Module._kit_web_record_tail();
    }
    return lines.join('') + tail;
  }

  function two(n) { return (n < 10 ? '0' : '') + n; }

  function save() {
    const d = new Date();
    const name = program + '-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.replay';
    const url = URL.createObjectURL(new Blob([text()], { type: 'text/plain' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function makeButton(label) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    return b;
  }

  // In the bar: "Записать" turns the recording on (it holds the session from the program's start,
  // so that a replay can begin where the program began); then "Сохранить запись" saves it.
  const button = makeButton('Записать');
  button.id = 'record';
  button.title = 'Записать всё, что делается в программе, чтобы потом повторить это';
  // When the program has ended, the page's closing box offers the same save.
  const again = makeButton('Сохранить запись');
  again.id = 'record-save';
  again.hidden = true;

  button.addEventListener('click', function () {
    if (on) {
      save();
    } else {
      on = true;
      button.textContent = '● Сохранить запись';
      button.title = 'Сохранить в файл всё, что сделано с начала работы программы';
      again.hidden = false;
    }
    button.blur();  // Enter and Space belong to the program, not to the button
  });
  again.addEventListener('click', save);

  const bar = document.getElementById('bar');
  if (bar) bar.insertBefore(button, document.getElementById('fullscreen'));
  const box = document.querySelector('#ended .box');
  if (box) box.insertBefore(again, box.querySelector('a'));

  return {
    add: function (part) { lines.push(part); },
    setTail: function (part) { tail = part; },
    text: text,
    recording: function () { return on; },
  };
})();
