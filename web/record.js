// The page's recording of the session: the program's backend hands over every line of the replay
// script it notes, from the program's start (kit/platforms/web/web_recording.cpp), and the page keeps
// them here. Saving, opening and sharing them is session.js's.
'use strict';

var KitRecord = (function () {
  const lines = [];
  const listeners = [];
  let tail = '';

  // The script so far; its last line is the time since the last input, so that a replay ends
  // at this moment.
  function text() {
    tail = '';
    if (typeof Module !== 'undefined' && typeof Module._kit_web_record_tail === 'function') {
      Module._kit_web_record_tail();
    }
    return lines.join('') + tail;
  }

  return {
    add: function (part) {
      lines.push(part);
      for (const f of listeners) f();
    },
    setTail: function (part) { tail = part; },
    text: text,
    // The script up to the last input, without the time since.
    body: function () { return lines.join(''); },
    // How many parts the script has had; each part is one or more whole lines.
    count: function () { return lines.length; },
    onAdd: function (f) { listeners.push(f); },
  };
})();
