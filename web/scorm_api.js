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
  // again: Initialize's error code for a run-time started already.
  const versions = {
    '1.2': {
      api: 'API', initialize: 'LMSInitialize', get: 'LMSGetValue', set: 'LMSSetValue', commit: 'LMSCommit',
      lastError: 'LMSGetLastError', name: 'cmi.core.student_name', id: 'cmi.core.student_id',
      exit: 'cmi.core.exit', time: 'cmi.core.session_time', limit: 4096, again: '101',
    },
    '2004': {
      api: 'API_1484_11', initialize: 'Initialize', get: 'GetValue', set: 'SetValue', commit: 'Commit',
      lastError: 'GetLastError', name: 'cmi.learner_name', id: 'cmi.learner_id',
      exit: 'cmi.exit', time: 'cmi.session_time', limit: 64000, again: '103',
    },
  };
  // The work is handed to the run-time at most this often; the run-time sends it to the platform's
  // server (which may hold the page for the round trip) at most every commitEveryMs, and at once at
  // each verdict, when the page is hidden and when it goes away.
  const storeEveryMs = 3000, commitEveryMs = 30000;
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
  // value the platform has not been given yet (2004's 403) reads as empty, and so does the error
  // code passed as also. A run-time may leave a 403 standing through later calls: the value counts.
  function call(method, args, also) {
    if (broken) return null;
    let value, code;
    try {
      value = api[method].apply(api, args);
      code = String(api[v.lastError]());
    } catch (e) {
      refuse(method + ': ' + e);
      return null;
    }
    if (code === also) return '';
    if (method === v.get && code === '403') code = '0';
    if ((code !== '0' && code !== '') || String(value) === 'false') {
      refuse(method + '(' + args.join(', ') + '): ' + value + ', error ' + code);
      return null;
    }
    return value === undefined || value === null ? '' : String(value);
  }
  const get = function (name) { return call(v.get, [name]); };
  const set = function (name, value) { return call(v.set, [name, String(value)]) !== null; };
  // Now, or once commitEveryMs has passed since the last.
  let committedAt = 0, commitTimer = 0;
  function commit(now) {
    const wait = committedAt + commitEveryMs - Date.now();
    if (!now && wait > 0) {
      if (!commitTimer) commitTimer = setTimeout(function () { commitTimer = 0; commit(true); }, wait);
      return true;
    }
    clearTimeout(commitTimer);
    commitTimer = 0;
    committedAt = Date.now();
    return call(v.commit, ['']) !== null;
  }

  if (!api) {
    refuse(v ? 'no ' + v.api + ' object in the windows around the page' : 'no SCORM version ' + asked);
    return;
  }
  // The page's own reloads and the pupil's alike leave the run-time started (it lives in the
  // platform's window): this tab's last load left when its session began.
  const leftOpen = KitKept.takeLeft('scorm');
  const initialized = call(v.initialize, [''], leftOpen !== null ? v.again : undefined);
  if (initialized === null) return;
  const startedAt = initialized === '' && Number(leftOpen) > 0 ? Number(leftOpen) : Date.now();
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
    if (!set(is12 ? 'cmi.core.lesson_status' : 'cmi.completion_status', 'incomplete') || !commit(true)) return;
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
  // Nothing judged changes nothing: what an earlier visit earned stays (the start said incomplete).
  function writeStatus() {
    if (outcome === 'unfinished') return true;
    const success = { solved: 'passed', unsolved: 'failed' }[outcome];
    let ok;
    if (is12) {
      ok = set('cmi.core.lesson_status', success || 'completed');
      if (ok && score >= 0) ok = set('cmi.core.score.min', 0) && set('cmi.core.score.max', 100) && set('cmi.core.score.raw', score);
    } else {
      ok = set('cmi.completion_status', 'completed') && set('cmi.success_status', success || 'unknown');
      if (ok && score >= 0) {
        ok = set('cmi.score.min', 0) && set('cmi.score.max', 100) && set('cmi.score.raw', score) && set('cmi.score.scaled', score / 100);
      }
    }
    return ok;
  }

  // The session as the link packs it, sent whole or not at all; committed now, or in its time.
  let storeTimer = 0, storing = 0, storedCount = -1, tooLong = false, over = false;
  async function store(now) {
    clearTimeout(storeTimer);
    storeTimer = 0;
    // Nothing while a session is fed: what is recorded then is less than the platform has.
    if (!state.active || over || !KitRecord.hasNew()) return;
    const count = KitRecord.count(), ticket = ++storing;
    const value = KitLink.supported ? await KitLink.pack(KitRecord.body()) : null;
    if (ticket !== storing || !state.active || over) return;
    const fits = value !== null && value.length <= v.limit;
    if (!fits && !tooLong) console.warn('The work is too long for the platform: it is kept in this browser only');
    tooLong = !fits;
    if (set('cmi.suspend_data', fits ? value : '') && writeStatus() && set(v.time, sessionTime()) && commit(now)) storedCount = count;
  }
  function storeSoon() {
    if (state.active && !storeTimer && KitRecord.hasNew() && KitRecord.count() !== storedCount) storeTimer = setTimeout(store, storeEveryMs);
  }

  // The page goes away, for good or to load again (a reload looks the same here): what was packed
  // last is with the run-time already; the time, committed. No Terminate: it would refuse the
  // reloaded page, and the platform ends the attempt itself when the pupil leaves the activity.
  function leave() {
    if (!state.active) return;
    KitKept.leave('scorm', String(startedAt));
    if (set(v.exit, 'suspend') && set(v.time, sessionTime())) commit(true);
  }

  // The program has ended: no work to go on with, as a plain page keeps none (session_bar.js); the
  // page loaded again («Начать заново») starts afresh.
  function end() {
    if (!state.active || over) return;
    over = true;
    clearTimeout(storeTimer);
    if (set('cmi.suspend_data', '') && writeStatus()) commit(true);
  }

  KitRecord.onAdd(storeSoon);
  document.addEventListener('kitended', end);
  document.addEventListener('visibilitychange', function () { if (document.hidden) store(true); });
  window.addEventListener('pagehide', leave);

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
    if (state.active) store(true);
  };
})(KitScorm);
