// What the page tells the learner beside the program: a short message at the bottom of the page
// that goes by itself, and a box with a question and its buttons.
'use strict';

var KitNotice = (function () {
  const note = document.createElement('div');
  note.id = 'message';
  note.hidden = true;
  document.body.appendChild(note);
  let noteTimer = 0;
  function say(text) {
    note.textContent = text;
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function () { note.hidden = true; }, 7000);
  }

  // Resolves with the index of the button chosen, or of the first when the box is replaced by
  // something else. A button with stay does that and leaves the box open.
  function ask(question, hint, buttons) {
    const notice = document.createElement('div');
    notice.className = 'notice';
    notice.id = 'offer';
    const box = document.createElement('div');
    box.className = 'box';
    const p = document.createElement('p');
    p.textContent = question;
    box.appendChild(p);
    if (hint) {
      const h = document.createElement('p');
      h.className = 'hint';
      h.textContent = hint;
      box.appendChild(h);
    }
    notice.appendChild(box);
    return new Promise(function (resolve) {
      buttons.forEach(function (b, i) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = b.label;
        button.addEventListener('click', function () {
          if (b.stay) {
            b.stay();
            return;
          }
          notice.remove();
          resolve(i);
        });
        box.appendChild(button);
      });
      document.body.appendChild(notice);
      box.querySelector('button').focus();
    });
  }

  return { say: say, ask: ask };
})();
