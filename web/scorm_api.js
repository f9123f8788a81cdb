// A learning platform around the page: launched with ?scorm=1.2 or ?scorm=2004, the page fetches
// this (scorm.js), finds the platform's run-time (SCORM's API or API_1484_11, in a window above
// it or the one that opened it), takes the pupil's name and the work left last time from it, and
// writes back the work as it goes, the status and score the program's verdicts give
// (kit/session/session_score.h) and the time spent. A platform that is missing or refuses a call
// is told nothing more: the page runs as a plain one, says so once, and keeps the work in the
// browser as always. It fills in KitScorm, which the page's scripts ask.
'use strict';

(function (state) {
  const asked = new URLSearchParams(location.search).get('scorm');
  const versions = {
    '1.2': {
      api: 'API', initialize: 'LMSInitialize', get: 'LMSGetValue', set: 'LMSSetValue', commit: 'LMSCommit',
      finish: 'LMSFinish', lastError: 'LMSGetLastError', name: 'cmi.core.student_name', id: 'cmi.core.student_id',
      exit: 'cmi.core.exit', time: 'cmi.core.session_time', limit: 4096,
    },
    '2004': {
      api: 'API_1484_11', initialize: 'Initialize', get: 'GetValue', set: 'SetValue', commit: 'Commit',
      finish: 'Terminate', lastError: 'GetLastError', name: 'cmi.learner_name', id: 'cmi.learner_id',
      exit: 'cmi.exit', time: 'cmi.session_time', limit: 64000,
    },
  };
  // The work is written back at most this often, and at once at each verdict.
  const storeEveryMs = 3000;
  const damagedText = 'Работа, сохранённая на платформе, испорчена: программа начинается заново.';

  // No work to go on with but what the platform gives.
  state.resumes = function () { return false; };
  const v = versions[asked];

  // The standard's search: this window and its parents, a few levels up, then the opener's.
  function findIn(win, name) {
    for (let level = 0; win && level < 8; ++level) {
      try {
        if (win[name]) return win[name];
      } catch (e) {
        return null;  // a window of another site
      }
      if (win.parent === win) break;
      win = win.parent;
    }
    return null;
  }
  const api = v ? findIn(window, v.api) || (window.opener ? findIn(window.opener, v.api) : null) : null;

  let broken = false;
  function refuse(why) {
    broken = true;
    state.refuse(why);
  }

  // A call's value as text, or null once the platform refused it (false, or an error code). A
  // value the platform has not been given yet (2004's 403) reads as empty.
  function call(method, args) {
    if (broken) return null;
    let value, code;
    try {
      value = api[method].apply(api, args);
      code = String(api[v.lastError]());
    } catch (e) {
      refuse(method + ': ' + e);
      return null;
    }
    if (method === v.get && code === '403') return '';
    if ((code !== '0' && code !== '') || String(value) === 'false') {
      refuse(method + '(' + args.join(', ') + '): ' + value + ', error ' + code);
      return null;
    }
    return value === undefined || value === null ? '' : String(value);
  }
  const get = function (name) { return call(v.get, [name]); };
  const set = function (name, value) { return call(v.set, [name, String(value)]) !== null; };
  const commit = function () { return call(v.commit, ['']) !== null; };

  if (!api) {
    refuse(v ? 'no ' + v.api + ' object in the windows around the page' : 'no SCORM version ' + asked);
    return;
  }
  if (call(v.initialize, ['']) === null) return;
  const startedAt = Date.now();
  const name = get(v.name);
  const learner = get(v.id);
  const left = get('cmi.suspend_data');
  if (name === null || learner === null || left === null) return;
  state.active = true;
  // The platforms give "Фамилия, Имя"; the page's pupil line has a comma only before the class.
  state.pupil = name.trim().replace(/\s*,\s*/, ' ').slice(0, 80);
  if (learner !== '') state.keptSuffix = '-' + learner.replace(/[^\w.@-]/g, '_').slice(0, 64);

  const is12 = asked === '1.2';
  function statusNow() { return is12 ? get('cmi.core.lesson_status') : get('cmi.completion_status'); }
  const before = statusNow();
  if (before === null) return;
  if (before === '' || before === 'not attempted' || before === 'unknown') {
    if (!set(is12 ? 'cmi.core.lesson_status' : 'cmi.completion_status', 'incomplete') || !commit()) return;
  }

  function twoDigits(n) { return (n < 10 ? '0' : '') + n; }
  function sessionTime() {
    const cs = Math.floor((Date.now() - startedAt) / 10);
    const h = Math.floor(cs / 360000), m = Math.floor(cs / 6000) % 60, s = Math.floor(cs / 100) % 60, c = cs % 100;
    if (is12) return (h < 1000 ? ('000' + h).slice(-4) : String(h)) + ':' + twoDigits(m) + ':' + twoDigits(s) + '.' + twoDigits(c);
    return 'PT' + h + 'H' + m + 'M' + s + '.' + twoDigits(c) + 'S';
  }

  // The grade of the program's verdicts so far (kit/platforms/web/web_result.cpp, or a task's
  // runs: web_task_host.cpp): solved, unsolved, ran or unfinished, and a score or -1.
  let outcome = 'unfinished', score = -1;
  let tooLong = false;  // the work is longer than the platform keeps: it is told incomplete
  function writeStatus() {
    const done = !tooLong && outcome !== 'unfinished';
    const success = { solved: 'passed', unsolved: 'failed' }[outcome];
    let ok;
    if (is12) {
      ok = set('cmi.core.lesson_status', done ? success || 'completed' : 'incomplete');
      if (ok && score >= 0) ok = set('cmi.core.score.min', 0) && set('cmi.core.score.max', 100) && set('cmi.core.score.raw', score);
    } else {
      ok = set('cmi.completion_status', done ? 'completed' : 'incomplete') && set('cmi.success_status', success || 'unknown');
      if (ok && score >= 0) {
        ok = set('cmi.score.min', 0) && set('cmi.score.max', 100) && set('cmi.score.raw', score) && set('cmi.score.scaled', score / 100);
      }
    }
    return ok;
  }

  // The session as the link packs it, sent whole or not at all.
  let storeTimer = 0, storing = 0, storedCount = -1;
  async function store() {
    clearTimeout(storeTimer);
    storeTimer = 0;
    // Nothing while a session is fed: what is recorded then is less than the platform has.
    if (!state.active || !KitRecord.hasNew()) return;
    const count = KitRecord.count(), ticket = ++storing;
    const value = KitLink.supported ? await KitLink.pack(KitRecord.body()) : null;
    if (ticket !== storing || !state.active) return;
    const fits = value !== null && value.length <= v.limit;
    if (!fits && !tooLong) console.warn('The work is too long for the platform: it is kept in this browser only');
    tooLong = !fits;
    if (set('cmi.suspend_data', fits ? value : '') && writeStatus() && set(v.time, sessionTime()) && commit()) storedCount = count;
  }
  function storeSoon() {
    if (state.active && !storeTimer && KitRecord.hasNew() && KitRecord.count() !== storedCount) storeTimer = setTimeout(store, storeEveryMs);
  }

  // The page is closing: what was packed last is with the platform already; the time and the end.
  let finished = false;
  function finish() {
    if (!state.active || finished) return;
    finished = true;
    if (set(v.exit, 'suspend') && set(v.time, sessionTime()) && commit()) call(v.finish, ['']);
    state.active = false;
  }

  KitRecord.onAdd(storeSoon);
  document.addEventListener('visibilitychange', function () { if (document.hidden) store(); });
  window.addEventListener('pagehide', finish);
  window.addEventListener('beforeunload', finish);

  state.resumes = function () { return left !== ''; };
  // The session the platform kept, or null (a damaged one is said so and left).
  state.suspended = async function () {
    try {
      return await KitLink.unpack(left);
    } catch (e) {
      console.warn('The platform keeps no session: ' + e);
      KitNotice.say(damagedText);
      return null;
    }
  };
  state.result = function (how, points) {
    outcome = how;
    score = points;
    if (state.active) store();
  };
})(KitScorm);
