// The learner's work on the page: the bar's "Сохранить" saves the session as a file, "Открыть"
// (or a file dropped on the page) opens a saved one, and "Ссылка" copies a link whose fragment
// holds the session. The page keeps the running session in local storage, and when it is opened
// again offers to go on with it. To open a session the page loads itself again with it, so that the
// program starts afresh and its backend feeds it the session (kit/platforms/web/web_session.cpp). A
// file or a link that is no session of this program is refused with one short message, and the
// running program goes on untouched; work not yet saved is saved as a file before it is replaced.
'use strict';

var KitSession = (function () {
  const program = document.body.dataset.program || 'program';
  const keptKey = 'executors-session-' + program;  // local storage: the running session
  const openKey = 'executors-open-' + program;     // this tab's storage: a session to open on the next load
  const noteKey = 'executors-note-' + program;     // this tab's storage: a message for the next load
  const linkStart = '#session=';
  const keepEveryMs = 1000;

  let fresh = 0;  // parts of the session that are not the learner's new input; Infinity until live
  let savedCount = 0;  // KitRecord.count() when the session was last saved as a file
  let checkingText = '', answer = '';
  let pendingText = null;
  let pendingKept = false;  // the session to resume is the one the page keeps

  // ---- messages and boxes ------------------------------------------------------------------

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

  // A box with a question and its buttons; resolves with the index of the button chosen, or of the
  // first when it is replaced by something else.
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

  // ---- the session as a file -------------------------------------------------------------------

  function two(n) { return (n < 10 ? '0' : '') + n; }

  // The program writes the saved copy: the text with the pupil's line, and the file's name
  // (kit/platforms/web/web_session.cpp). Before it runs, the text goes as it is.
  let savedCopy = null;
  function download(text) {
    const d = new Date();
    let name = program + '-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.replay';
    if (typeof Module !== 'undefined' && typeof Module.ccall === 'function' && typeof Module._kit_web_session_save === 'function') {
      savedCopy = null;
      checkingText = text;
      try {
        Module.ccall('kit_web_session_save', null, ['string'], [window.KitPupil ? KitPupil.name() : '']);
      } catch (e) {
        // not loaded yet
      }
      checkingText = '';
      if (savedCopy) {
        text = savedCopy.text;
        name = savedCopy.name;
      }
    }
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function save() {
    savedCount = KitRecord.count();
    download(KitRecord.text());
  }

  // The learner has given input that no file holds yet.
  function unsaved() { return KitRecord.count() > Math.max(fresh, savedCount); }

  // A text of a file: UTF-8 of at most the size a session may have.
  async function readFile(file) {
    if (file.size > KitLink.maxBytes) throw new Error('Работа слишком длинная, её нельзя открыть.');
    const bytes = await file.arrayBuffer();
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (e) {
      throw new Error('Работа испорчена, её нельзя открыть.');
    }
  }

  // ---- keeping the running session ------------------------------------------------------------

  // A kept session: "1:" and the link's form, or "0:" and the text itself (when there was no time
  // to pack it, as the page is closed).
  async function unkeep(value) {
    if (value.startsWith('1:')) return KitLink.unpack(value.slice(2));
    if (value.startsWith('0:')) return value.slice(2);
    throw new Error('not a kept session');
  }

  function storage(kind) {
    try {
      return kind === 'local' ? window.localStorage : window.sessionStorage;
    } catch (e) {
      return null;  // storage turned off: nothing is kept
    }
  }

  function kept() {
    const s = storage('local');
    try {
      return s ? s.getItem(keptKey) : null;
    } catch (e) {
      return null;
    }
  }

  function setItem(kind, key, value) {
    const s = storage(kind);
    if (!s) return false;
    try {
      s.setItem(key, value);
      return true;
    } catch (e) {
      return false;
    }
  }

  function removeItem(kind, key) {
    const s = storage(kind);
    try {
      if (s) s.removeItem(key);
    } catch (e) {
      // nothing kept, nothing to remove
    }
  }

  let keepTimer = 0, keptCount = 0, keeping = 0, toldFull = false;
  async function keep() {
    keepTimer = 0;
    if (KitRecord.count() <= fresh) return;
    const count = KitRecord.count(), ticket = ++keeping;
    const text = KitRecord.body();
    const value = KitLink.supported ? '1:' + await KitLink.pack(text) : '0:' + text;
    if (ticket !== keeping || document.body.dataset.ended !== undefined) return;
    if (setItem('local', keptKey, value)) {
      keptCount = count;
    } else if (!toldFull) {
      toldFull = true;
      say('Работа слишком большая, чтобы браузер её запомнил. Сохрани её в файл.');
    }
  }

  function keepSoon() {
    if (KitRecord.count() > fresh && !keepTimer) keepTimer = setTimeout(keep, keepEveryMs);
  }

  // The page is going away: no time to pack, the text itself is kept.
  function keepNow() {
    if (KitRecord.count() <= fresh || KitRecord.count() === keptCount || document.body.dataset.ended !== undefined) return;
    ++keeping;
    if (setItem('local', keptKey, '0:' + KitRecord.body())) keptCount = KitRecord.count();
  }

  // ---- opening ---------------------------------------------------------------------------------

  let decided = null;  // resolves the program's question for a session, while it is open

  // Opens text in place of the running session: the page loads itself again with it.
  async function replaceWith(text) {
    const saving = unsaved();
    if (saving) {
      save();
      setItem('session', noteKey, 'Прежняя работа сохранена в файл в папке загрузок.');
    }
    const value = KitLink.supported ? '1:' + await KitLink.pack(text) : '0:' + text;
    // It is the running session from now on, also if the page is closed before any new input.
    ++keeping;
    setItem('local', keptKey, value);
    if (!setItem('session', openKey, value)) {
      say('Браузер не даёт открыть работу: в нём выключено хранение данных страниц.');
      return;
    }
    // The saved file is fetched from the page; leaving it at once could lose it.
    setTimeout(function () { location.reload(); }, saving ? 1500 : 0);
  }

  // A session from the learner: refused with a message, or opened.
  function offerText(text) {
    if (decided) {
      // The program has not started yet: it starts with this session.
      decided(text);
      return;
    }
    const why = check(text);
    if (why) {
      say(why);
    } else {
      replaceWith(text);
    }
  }

  async function openFile(file) {
    try {
      offerText(await readFile(file));
    } catch (e) {
      say(e.message);
    }
  }

  async function linkText(hash) {
    try {
      return await KitLink.unpack(hash.slice(linkStart.length));
    } catch (e) {
      console.warn('The link holds no session: ' + e);
      say(KitLink.damaged);
      return null;
    }
  }

  // The page's answer to the program: the text of the session to resume, or null.
  async function choose() {
    const s = storage('session');
    let opened = null;
    try {
      opened = s ? s.getItem(openKey) : null;
      if (s) s.removeItem(openKey);
      const told = s ? s.getItem(noteKey) : null;
      if (told) say(told);
      if (s) s.removeItem(noteKey);
    } catch (e) {
      opened = null;
    }
    if (opened !== null) {
      pendingKept = true;
      try {
        return await unkeep(opened);
      } catch (e) {
        say('Работа испорчена, её нельзя открыть.');
        return null;
      }
    }

    let link = null;
    if (location.hash.startsWith(linkStart)) {
      const hash = location.hash;
      // A reload must not open the link again over the work done since.
      history.replaceState(null, '', location.pathname + location.search);
      link = await linkText(hash);
    }
    const own = kept();
    if (link !== null && own === null) return link;
    if (own === null) return null;

    let ownText = null;
    try {
      ownText = await unkeep(own);
    } catch (e) {
      removeItem('local', keptKey);
      return link;
    }
    const pick = new Promise(function (resolve) { decided = resolve; });
    pick.then(function (text) { pendingKept = text === ownText; });
    const offer = link !== null
      ? ask('Открыть работу по ссылке?', 'Прошлая работа, которая осталась здесь, пропадёт. Её можно сначала сохранить в файл.', [
        { label: 'Открыть ссылку' },
        { label: 'Сохранить прошлую в файл', stay: function () { download(ownText); } },
        { label: 'Продолжить прошлую' },
      ]).then(function (i) { return i === 0 ? link : ownText; })
      : ask('Здесь осталась прошлая работа.', 'Продолжить её с того же места?', [
        { label: 'Продолжить' },
        { label: 'Начать заново' },
      ]).then(function (i) { return i === 0 ? ownText : null; });
    offer.then(decided);
    const text = await pick;
    decided = null;
    const box = document.getElementById('offer');
    if (box) box.remove();
    return text;
  }

  const pending = choose();

  // Whether text is a session of this program; empty, or why not. Only while the program runs.
  function check(text) {
    if (typeof Module === 'undefined' || typeof Module._kit_web_session_check !== 'function') {
      return 'Программа ещё не загрузилась, попробуй ещё раз.';
    }
    checkingText = text;
    answer = 'Работа испорчена, её нельзя открыть.';
    Module._kit_web_session_check();
    checkingText = '';
    return answer;
  }

  // ---- the bar and the page -------------------------------------------------------------------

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
  endSave.addEventListener('click', save);
  const endBox = document.querySelector('#ended .box');
  if (endBox) endBox.insertBefore(endSave, endBox.querySelector('a'));

  saveButton.addEventListener('click', save);
  openButton.addEventListener('click', function () { picker.click(); });
  picker.addEventListener('change', function () {
    const file = picker.files[0];
    picker.value = '';
    if (file) openFile(file);
  });

  async function copyLink() {
    if (!KitLink.supported) {
      say('Этот браузер не умеет делать ссылки. Сохрани работу в файл.');
      return;
    }
    const url = location.href.replace(/[?#].*$/, '') + linkStart + await KitLink.pack(KitRecord.text());
    // Browsers take links up to about 2 MB.
    if (url.length > 2000000) {
      say('Работа слишком большая для ссылки. Сохрани её в файл.');
      return;
    }
    try {
      await navigator.clipboard.writeText(url);
      say('Ссылка скопирована. Открой её, и работа продолжится с этого места.');
    } catch (e) {
      // No clipboard here (a page not served over HTTPS): the learner copies it by hand.
      const field = document.createElement('textarea');
      field.readOnly = true;
      field.value = url;
      ask('Скопируй эту ссылку:', '', [{ label: 'Готово' }]);
      const box = document.querySelector('#offer .box');
      box.insertBefore(field, box.querySelector('button'));
      field.select();
    }
  }
  linkButton.addEventListener('click', copyLink);

  // A file dropped anywhere on the page.
  document.addEventListener('dragover', function (e) {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    openFile(e.dataTransfer.files[0]);
  });

  // A link pasted into the address bar of this page changes only its fragment.
  window.addEventListener('hashchange', async function () {
    if (!location.hash.startsWith(linkStart)) return;
    const hash = location.hash;
    history.replaceState(null, '', location.pathname + location.search);
    const text = await linkText(hash);
    if (text !== null) offerText(text);
  });

  document.addEventListener('kitstarted', function () {
    for (const b of [saveButton, openButton, linkButton]) b.disabled = false;
  });
  // A program that has ended cannot go on: the page keeps its session no longer.
  document.addEventListener('kitended', function () {
    clearTimeout(keepTimer);
    removeItem('local', keptKey);
  });
  document.addEventListener('visibilitychange', function () { if (document.hidden) keepNow(); });
  window.addEventListener('pagehide', keepNow);
  KitRecord.onAdd(keepSoon);

  return {
    // For the program: the session to resume (text), or null.
    pending: function () {
      return pending.then(function (text) {
        pendingText = text;
        if (text === null) fresh = 1;  // the first line alone
        else {
          fresh = Infinity;
          document.getElementById('loading').textContent = 'Открываю работу…';
        }
        return text;
      });
    },
    take: function () {
      const text = pendingText || '';
      pendingText = null;
      return text;
    },
    checking: function () { return checkingText; },
    answer: function (message) { answer = message; },
    saveAs: function (text, name) { savedCopy = { text: text, name: name }; },
    // The session was no session of this program: the program starts afresh.
    refused: function (message) {
      fresh = 1;
      if (pendingKept) removeItem('local', keptKey);  // it would be refused every time
      say(message);
    },
    // How much of a long session has been fed, in percent.
    progress: function (percent) {
      const loading = document.getElementById('loading');
      if (!loading.hidden) loading.textContent = 'Открываю работу: ' + percent + '%';
    },
    // The session has been fed; from now on the input is the learner's.
    live: function (whole) {
      fresh = KitRecord.count();
      if (!whole) say('Работа открыта не вся: она слишком длинная.');
    },
    unsaved: unsaved,
  };
})();
