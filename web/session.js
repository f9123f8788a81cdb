// Opening the learner's work: a session from a saved file, a link or the one the page kept from the
// last visit. The page decides before the program starts which session, if any, it resumes, and
// hands it to the program's backend, which checks it and feeds it (kit/platforms/web/web_session.cpp).
// To open one while the program runs, the page has the module check it, then loads itself again
// with it, so that the program starts afresh; work not yet saved is saved as a file first. A file or
// a link that is no session of this program is refused with one short message, and the running
// program goes on untouched. What the learner is told is the module's (kit/session).
'use strict';

var KitSession = (function () {
  const linkStart = '#session=';

  let pendingKept = false;  // the session to resume is the one the page kept
  let decided = null;  // resolves the program's question for a session, while it is open
  let started = null;
  const running = new Promise(function (resolve) { started = resolve; });  // once the module asks

  // A message by its key, once the module runs.
  function tell(key) {
    running.then(function () {
      KitNotice.say(KitCall.withText(key, function (at) { return KitCall.text(Module._kit_web_message(at)); }));
    });
  }

  // Whether text is a session of this program; empty, or why not. Only while the program runs.
  function check(text) {
    if (!KitCall.ready()) return 'Программа ещё не загрузилась, попробуй ещё раз.';
    return KitCall.text(KitCall.withText(text, function (at, size) { return Module._kit_web_session_check(at, size); }));
  }

  // Opens text in place of the running session: the page loads itself again with it.
  async function replaceWith(text) {
    const saving = KitSessionFile.unsaved();
    if (saving) {
      KitSessionFile.save();
      KitKept.leaveNote('Прежняя работа сохранена в файл в папке загрузок.');
    }
    if (!await KitKept.openNext(text)) {
      KitNotice.say('Браузер не даёт открыть работу: в нём выключено хранение данных страниц.');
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
      KitNotice.say(why);
    } else {
      replaceWith(text);
    }
  }

  async function openFile(file) {
    let text;
    try {
      text = await KitSessionFile.read(file);
    } catch (e) {
      tell(e.key || 'unreadable');
      return;
    }
    offerText(text);
  }

  // The session a link's fragment holds, or null (and the learner told so).
  async function linkText(hash) {
    try {
      return await KitLink.unpack(hash.slice(linkStart.length));
    } catch (e) {
      console.warn('The link holds no session: ' + e);
      KitNotice.say(KitLink.damaged);
      return null;
    }
  }

  // A session only grows: the browser's copy that begins with the platform's is the newer one.
  async function platformsOrOwn(theirs) {
    const own = theirs === null ? null : KitKept.kept();
    if (own === null) return theirs;
    try {
      const ownText = await KitKept.unpack(own);
      if (!ownText.startsWith(theirs)) return theirs;
      pendingKept = true;
      return ownText;
    } catch (e) {
      return theirs;
    }
  }

  // The page's answer to the program: the text of the session to resume, or null.
  async function choose() {
    // A learning platform's pupil: who, and what the platform kept (scorm.js).
    await KitScorm.ready;
    const opened = KitKept.takeOpened();
    const told = KitKept.takeNote();
    if (told) KitNotice.say(told);
    if (opened !== null) {
      pendingKept = true;
      try {
        return await KitKept.unpack(opened);
      } catch (e) {
        tell('damaged');
        return null;
      }
    }

    // Launched by a learning platform with the work it kept: that work (scorm_api.js), or this
    // browser's copy when it goes on from it (the last seconds before a close reach only the browser).
    if (KitScorm.resumes()) return platformsOrOwn(await KitScorm.suspended());

    let link = null;
    if (location.hash.startsWith(linkStart)) {
      const hash = location.hash;
      // A reload must not open the link again over the work done since.
      history.replaceState(null, '', location.pathname + location.search);
      link = await linkText(hash);
    }
    const own = KitKept.kept();
    if (link !== null && own === null) return link;
    if (own === null) return null;

    let ownText = null;
    try {
      ownText = await KitKept.unpack(own);
    } catch (e) {
      KitKept.forget();
      return link;
    }
    const pick = new Promise(function (resolve) { decided = resolve; });
    pick.then(function (text) { pendingKept = text === ownText; });
    const offer = link !== null
      ? KitNotice.ask('Открыть работу по ссылке?', 'Прошлая работа, которая осталась здесь, пропадёт. Её можно сначала сохранить в файл.', [
        { label: 'Открыть ссылку' },
        { label: 'Сохранить прошлую в файл', stay: function () { KitSessionFile.download(ownText); } },
        { label: 'Продолжить прошлую' },
      ]).then(function (i) { return i === 0 ? link : ownText; })
      : KitNotice.ask('Здесь осталась прошлая работа.', 'Продолжить её с того же места?', [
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

  return {
    linkStart: linkStart,
    offerText: offerText,
    openFile: openFile,
    linkText: linkText,

    // For the program's backend. The session to resume (text), or null.
    pending: function () {
      started();
      return pending.then(function (text) {
        KitRecord.oldUntil(text === null ? 1 : Infinity);  // the first line alone, or all that is fed
        return text;
      });
    },
    // The session is being opened: the page says so until the program's first picture.
    opening: function (message) { document.getElementById('loading').textContent = message; },
    // The session was no session of this program: the program starts afresh.
    refused: function (message) {
      KitRecord.oldUntil(1);
      if (pendingKept) KitKept.forget();  // it would be refused every time
      KitNotice.say(message);
    },
    // How far a long session has been fed.
    progress: function (message) {
      const loading = document.getElementById('loading');
      if (!loading.hidden) loading.textContent = message;
    },
    // The session has been fed; from now on the input is the learner's. message: what is to be
    // told of it, if anything.
    live: function (message) {
      KitRecord.oldUntil(KitRecord.count());
      if (message) KitNotice.say(message);
    },
  };
})();
