// A learning platform around the page: only a page launched with ?scorm= fetches scorm_api.js,
// which talks to it; any other page fetches none of it. KitScorm is what the other scripts ask,
// here at once; scorm_api.js fills it in, and ready is settled once it has (or failed to come).
'use strict';

var KitScorm = (function () {
  const refusedText = 'Не получается отправить результаты на платформу: работа сохраняется только в этом браузере.';
  const launched = new URLSearchParams(location.search).has('scorm');
  let refused = false;
  const state = {
    launched: launched,  // by a platform: no offline copy, whatever the platform does
    active: false,       // talking to the platform
    pupil: '',           // the pupil's name as the page writes it, "Иванов Петя"
    keptSuffix: '',      // the browser keeps each pupil's work apart
    // Until the platform has said, a launched page may yet go on with work it kept.
    resumes: function () { return launched; },
    suspended: function () { return Promise.resolve(null); },
    // The grade of the program's verdicts so far: solved, unsolved, ran or unfinished, and a score
    // from 0 to 100 or -1.
    result: function () {},
    // No results go to the platform: said once.
    refuse: function (why) {
      state.active = false;
      if (refused) return;
      refused = true;
      document.body.dataset.scorm = 'refused';
      console.warn('No results go to the learning platform: ' + why);
      KitNotice.say(refusedText);
    },
    ready: Promise.resolve(),
  };
  if (!launched) return state;
  state.ready = new Promise(function (resolve) {
    const script = document.createElement('script');
    script.onload = resolve;
    script.onerror = function () {
      state.resumes = function () { return false; };
      state.refuse('scorm_api.js could not be loaded');
      resolve();
    };
    script.src = 'scorm_api.js';
    document.head.appendChild(script);
  });
  return state;
})();
