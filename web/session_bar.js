// The learner's work in the bar and on the page: "Сохранить" saves the session as a file (so does
// the closing box of an ended program), "Открыть" (or a file dropped on the page) opens a saved one,
// "Ссылка" copies a link whose fragment holds the session, and a link pasted into the address bar
// opens too. The session is kept as it goes and as the page is closed.
'use strict';

var KitSessionBar = (function () {
  function makeButton(id, label, title) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = label;
    b.title = title;
    b.disabled = true;  // until the program runs
    return b;
  }

  const saveButton = makeButton('save', 'Сохранить', 'Сохранить работу в файл');
  const openButton = makeButton('open', 'Открыть', 'Открыть работу, сохранённую в файл (его можно и перетащить сюда)');
  const linkButton = makeButton('link', 'Ссылка', 'Скопировать ссылку: открыв её, можно продолжить эту работу');
  const picker = document.createElement('input');
  picker.type = 'file';
  picker.accept = '.replay,text/plain';
  picker.hidden = true;
  const bar = document.getElementById('bar');
  for (const b of [saveButton, openButton, linkButton]) {
    if (bar) bar.insertBefore(b, document.getElementById('fullscreen'));
    b.addEventListener('click', function () { b.blur(); });  // Enter and Space belong to the program
  }
  document.body.appendChild(picker);
  // The bar is wider now: the on-screen keys beside the picture make room for it.
  if (window.KitPage) KitPage.layout();
  // When the program has ended, the page's closing box offers the same save.
  const endSave = document.createElement('button');
  endSave.type = 'button';
  endSave.id = 'record-save';
  endSave.textContent = 'Сохранить работу';
  endSave.addEventListener('click', KitSessionFile.save);
  const endBox = document.querySelector('#ended .box');
  if (endBox) endBox.insertBefore(endSave, endBox.querySelector('a'));

  saveButton.addEventListener('click', KitSessionFile.save);
  openButton.addEventListener('click', function () { picker.click(); });
  picker.addEventListener('change', function () {
    const file = picker.files[0];
    picker.value = '';
    if (file) KitSession.openFile(file);
  });

  // Copies a link to this page whose fragment is start and the session packed (a task link's too),
  // saying copied; a link too long is refused.
  async function shareLink(start, copied) {
    if (!KitLink.supported) {
      KitNotice.say('Этот браузер не умеет делать ссылки. Сохрани работу в файл.');
      return;
    }
    const url = location.href.replace(/[?#].*$/, '') + start + await KitLink.pack(KitRecord.text());
    // Browsers take links up to about 2 MB.
    if (url.length > 2000000) {
      KitNotice.say('Работа слишком большая для ссылки. Сохрани её в файл.');
      return;
    }
    try {
      await navigator.clipboard.writeText(url);
      KitNotice.say(copied);
    } catch (e) {
      // No clipboard here (a page not served over HTTPS): the learner copies it by hand.
      const field = document.createElement('textarea');
      field.readOnly = true;
      field.value = url;
      KitNotice.ask('Скопируй эту ссылку:', '', [{ label: 'Готово' }]);
      const box = document.querySelector('#offer .box');
      box.insertBefore(field, box.querySelector('button'));
      field.select();
    }
  }
  linkButton.addEventListener('click', function () {
    shareLink(KitSession.linkStart, 'Ссылка скопирована. Открой её, и работа продолжится с этого места.');
  });

  // A file dropped anywhere on the page.
  document.addEventListener('dragover', function (e) {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    KitSession.openFile(e.dataTransfer.files[0]);
  });

  // A link pasted into the address bar of this page changes only its fragment.
  window.addEventListener('hashchange', async function () {
    if (!location.hash.startsWith(KitSession.linkStart)) return;
    const hash = location.hash;
    history.replaceState(null, '', location.pathname + location.search);
    const text = await KitSession.linkText(hash);
    if (text !== null) KitSession.offerText(text);
  });

  document.addEventListener('kitstarted', function () {
    for (const b of [saveButton, openButton, linkButton]) b.disabled = false;
  });
  // A program that has ended cannot go on: the page keeps its session no longer.
  document.addEventListener('kitended', KitKept.forget);
  document.addEventListener('visibilitychange', function () { if (document.hidden) KitKept.keepNow(); });
  window.addEventListener('pagehide', KitKept.keepNow);
  KitRecord.onAdd(KitKept.keepSoon);

  return { shareLink: shareLink };
})();
