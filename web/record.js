// The page's recording of the session: the program's backend hands over every line of the replay
// script it notes, from the program's start (kit/platforms/web/web_recording.cpp), and the page keeps
// them here, with how much of them is the learner's new input. Saving, opening and sharing them is
// the session scripts'.
'use strict';

var KitRecord = (function () {
  const lines = [];
  const listeners = [];
  let old = 0;  // parts that are no new input of the learner's; Infinity while a session is fed

  return {
    add: function (part) {
      lines.push(part);
      for (const f of listeners) f();
    },
    // The script so far; its last line is the time since the last input, so that a replay ends
    // at this moment.
    text: function () {
      return lines.join('') + (KitCall.ready() ? KitCall.text(Module._kit_web_record_tail()) : '');
    },
    // The script up to the last input, without the time since.
    body: function () { return lines.join(''); },
    // How many parts the script has had; each part is one or more whole lines.
    count: function () { return lines.length; },
    onAdd: function (f) { listeners.push(f); },
    // The parts up to count are no new input of the learner's (the first line, a session fed).
    oldUntil: function (count) { old = count; },
    // Whether the learner has given input since.
    hasNew: function () { return lines.length > old; },
  };
})();
