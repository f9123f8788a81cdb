// The learner's session as a file: saved as PROGRAM-PUPIL-DATE-TIME.replay in the browser's downloads,
// and a file opened read as its text.
'use strict';

var KitSessionFile = (function () {
  const program = document.body.dataset.program || 'program';
  let savedCount = 0;  // KitRecord.count() when the session was last saved as a file

  function two(n) { return (n < 10 ? '0' : '') + n; }

  // The program names the saved copy and gives it the pupil's line (kit/platforms/web/web_session.cpp);
  // before it runs, the text goes as it is.
  function download(text) {
    const d = new Date();
    let name = program + '-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.replay';
    if (KitCall.ready() && typeof Module._kit_web_session_save === 'function') {
      const typed = window.KitPupil ? KitPupil.name() : '';
      const answer = KitCall.withText(typed, function (who) {
        return KitCall.withText(text, function (at, size) { return KitCall.text(Module._kit_web_session_save(at, size, who)); });
      });
      const cut = answer.indexOf('\n');
      name = answer.slice(0, cut);
      text = answer.slice(cut + 1);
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

  function refused(key) {
    const e = new Error('the file is no session: ' + key);
    e.key = key;  // for the module's message (KitSession.message)
    return e;
  }

  return {
    download: download,
    save: function () {
      savedCount = KitRecord.count();
      download(KitRecord.text());
    },
    // The learner has given input that no file holds yet.
    unsaved: function () { return KitRecord.hasNew() && KitRecord.count() > savedCount; },
    // The text of a file: UTF-8 of at most the size a session may have; else an error whose key
    // names the refusal.
    read: async function (file) {
      if (file.size > KitLink.maxBytes) throw refused('too-long');
      const bytes = await file.arrayBuffer();
      try {
        return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      } catch (e) {
        throw refused('damaged');
      }
    },
  };
})();
