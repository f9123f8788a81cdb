// The running session kept in the browser's local storage, a second after each input and as the
// page is closed, so that the page opened again can offer to go on with it; and what this tab
// hands its next load (a session to open, a message), in the tab's own storage. A kept session is
// "1:" and the link's form, or "0:" and the text itself (when there is no time to pack it).
'use strict';

var KitKept = (function () {
  const program = document.body.dataset.program || 'program';
  // Local storage: the running session (a learning platform's pupil's own, once it has said who).
  function keptKey() { return 'executors-session-' + program + KitScorm.keptSuffix; }
  const openKey = 'executors-open-' + program;     // this tab's storage: a session to open on the next load
  const noteKey = 'executors-note-' + program;     // this tab's storage: a message for the next load
  const keepEveryMs = 1000;

  function storage(kind) {
    try {
      return kind === 'local' ? window.localStorage : window.sessionStorage;
    } catch (e) {
      return null;  // storage turned off: nothing is kept
    }
  }

  function getItem(kind, key) {
    const s = storage(kind);
    try {
      return s ? s.getItem(key) : null;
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

  // This tab's item for this load, which no later load sees.
  function take(key) {
    const value = getItem('session', key);
    removeItem('session', key);
    return value;
  }

  async function pack(text) { return KitLink.supported ? '1:' + await KitLink.pack(text) : '0:' + text; }

  let keepTimer = 0, keptCount = 0, keeping = 0, toldFull = false;
  async function keep() {
    keepTimer = 0;
    if (!KitRecord.hasNew()) return;
    const count = KitRecord.count(), ticket = ++keeping;
    const value = await pack(KitRecord.body());
    if (ticket !== keeping || document.body.dataset.ended !== undefined) return;
    if (setItem('local', keptKey(), value)) {
      keptCount = count;
    } else if (!toldFull) {
      toldFull = true;
      KitNotice.say('Работа слишком большая, чтобы браузер её запомнил. Сохрани её в файл.');
    }
  }

  return {
    // Whether this load will go on with work: a kept session, or one this tab hands it.
    hasWork: function () { return getItem('local', keptKey()) !== null || getItem('session', openKey) !== null; },
    // The kept session's text, or an error for a value that is none.
    unpack: async function (value) {
      if (value.startsWith('1:')) return KitLink.unpack(value.slice(2));
      if (value.startsWith('0:')) return value.slice(2);
      throw new Error('not a kept session');
    },
    // The running session as it was kept, or null.
    kept: function () { return getItem('local', keptKey()); },
    keepSoon: function () {
      if (KitRecord.hasNew() && !keepTimer) keepTimer = setTimeout(keep, keepEveryMs);
    },
    // The page is going away: no time to pack, the text itself is kept.
    keepNow: function () {
      if (!KitRecord.hasNew() || KitRecord.count() === keptCount || document.body.dataset.ended !== undefined) return;
      ++keeping;
      if (setItem('local', keptKey(), '0:' + KitRecord.body())) keptCount = KitRecord.count();
    },
    // The session kept is no session to go on with (it has ended, or it is refused).
    forget: function () {
      clearTimeout(keepTimer);
      keepTimer = 0;
      ++keeping;  // a keep still packing writes nothing back
      removeItem('local', keptKey());
    },
    // text is the running session from now on, also if the page is closed before any new input,
    // and the session the next load of this tab opens; false when this browser keeps nothing.
    openNext: async function (text) {
      const value = await pack(text);
      ++keeping;
      setItem('local', keptKey(), value);
      return setItem('session', openKey, value);
    },
    // The session the last load of this tab left to open, as kept, or null.
    takeOpened: function () { return take(openKey); },
    // A message for the next load of this tab, and the one the last load left, or null.
    leaveNote: function (text) { setItem('session', noteKey, text); },
    takeNote: function () { return take(noteKey); },
    // What else this tab hands its next load, by name (a learning platform's link left open).
    leave: function (name, value) { setItem('session', 'executors-' + name + '-' + program, value); },
    takeLeft: function (name) { return take('executors-' + name + '-' + program); },
  };
})();
