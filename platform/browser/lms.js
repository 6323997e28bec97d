// The page's link to a learning platform that plays it as a SCORM 1.2 lesson: the platform's
// `API` object, found the standard way, takes the pupil's variant, every trial shot and the
// result. Without a platform every call here does nothing and the page is the plain lesson.
var ballistics_lms = (function () {
  'use strict';
  var api = null, told = false, finished = false, began = false, passed = false;
  var shots = 0, variant = 0, answer = '', start = Date.now();
  var student_id = '', student_name = '', status = '', suspend = '';
  var caption = document.getElementById('caption');
  var message = document.getElementById('lms-message');

  // The window's parents up to the top; a parent of another site cannot be asked and is
  // passed over.
  function find_in(win) {
    for (var tries = 0; win && tries < 16; ++tries) {
      try {
        if (win.API) return win.API;
      } catch (e) {}
      if (win.parent === win) break;
      win = win.parent;
    }
    return null;
  }

  function find_api() {
    var found = find_in(window);
    try {
      if (!found && window.opener) found = find_in(window.opener);
      if (!found && window.top.opener) found = find_in(window.top.opener);
    } catch (e) {}
    return found;
  }

  // A platform that refuses a call is told of once, in the page's words for a teacher; the
  // lesson goes on either way.
  function check(what, result) {
    var code = '0';
    try {
      code = String(api.LMSGetLastError());
    } catch (e) {
      code = '101';
    }
    if (String(result) !== 'false' && (code === '0' || code === '')) return true;
    if (!told) {
      told = true;
      var words = '';
      try {
        words = String(api.LMSGetErrorString(code));
      } catch (e) {}
      message.textContent = 'Платформа обучения не приняла ' + what + ' (код ' + code +
        (words ? ': ' + words : '') + '). Урок продолжается, но в журнале платформы результат ' +
        'может быть неполным: сообщите об этом её администратору.';
      message.hidden = false;
      ballistics_page.layout();
    }
    return false;
  }

  function get(element, what) {
    var value = String(api.LMSGetValue(element));
    return check(what, value === 'false' ? '' : value) ? value : '';
  }

  function set(element, value, what) {
    return check(what, api.LMSSetValue(element, String(value)));
  }

  function commit(what) {
    check(what, api.LMSCommit(''));
  }

  function show_caption(text) {
    caption.textContent = text;
    caption.hidden = false;
    ballistics_page.layout();
  }

  function two(n) { return String(n).padStart(2, '0'); }

  function finish() {
    if (!api || finished) return;
    finished = true;
    var seconds = Math.max(0, Math.round((Date.now() - start) / 1000));
    set('cmi.core.session_time', two(Math.floor(seconds / 3600)) + ':' +
      two(Math.floor(seconds / 60) % 60) + ':' + two(seconds % 60), 'время урока');
    set('cmi.core.exit', passed ? '' : 'suspend', 'выход из урока');
    check('завершение урока', api.LMSFinish(''));
    show_caption(caption.textContent + ' · результат передан платформе');
  }

  // The platform may take the page away without a stop report.
  window.addEventListener('pagehide', finish);

  return {
    // Whether a platform plays the page; asks it for the pupil and the earlier visit.
    connect: function () {
      api = find_api();
      if (!api) return false;
      if (!check('начало урока', api.LMSInitialize(''))) {
        api = null;
        return false;
      }
      student_id = get('cmi.core.student_id', 'вопрос об ученике');
      student_name = get('cmi.core.student_name', 'вопрос об ученике');
      status = get('cmi.core.lesson_status', 'вопрос о состоянии урока');
      suspend = get('cmi.suspend_data', 'вопрос о прошлом посещении');
      shots = Number(get('cmi.interactions._count', 'вопрос о прошлых выстрелах')) || 0;
      passed = status === 'passed';
      // The platform fixes the pupil's variant, and a pupil has no use for the teacher's answers.
      ['variant', 'teacher'].forEach(function (id) {
        var button = document.getElementById(id);
        if (button) button.hidden = true;
      });
      ballistics_page.layout();
      return true;
    },
    student_id: function () { return student_id; },
    // The variant kept from an earlier visit, or 0.
    stored_variant: function () {
      var m = /^variant=([1-9][0-9]?)$/.exec(suspend);
      return m ? Number(m[1]) : 0;
    },
    // The lesson starts with the variant; the answer as the solution shows it.
    begin: function (chosen, right_answer) {
      if (!api || finished || began) return;
      began = true;
      variant = chosen;
      answer = right_answer;
      if (suspend !== 'variant=' + variant) set('cmi.suspend_data', 'variant=' + variant, 'вариант ученика');
      if (status === 'not attempted' || status === '') {
        set('cmi.core.lesson_status', 'incomplete', 'состояние урока');
        set('cmi.core.score.min', 0, 'оценку');
        set('cmi.core.score.max', 100, 'оценку');
        set('cmi.core.score.raw', 0, 'оценку');
      }
      commit('сохранение урока');
      show_caption((student_name ? student_name + ' · ' : '') + 'вариант ' + variant);
    },
    shot: function (typed, hit) {
      if (!api || finished || !began) return;
      var n = 'cmi.interactions.' + shots + '.', t = new Date();
      shots += 1;
      set(n + 'id', 'variant-' + variant + '-shot-' + shots, 'выстрел');
      set(n + 'type', 'numeric', 'выстрел');
      set(n + 'student_response', typed.replace(/ /g, ''), 'выстрел');
      set(n + 'correct_responses.0.pattern', answer, 'выстрел');
      set(n + 'result', hit ? 'correct' : 'wrong', 'выстрел');
      set(n + 'time', two(t.getHours()) + ':' + two(t.getMinutes()) + ':' + two(t.getSeconds()),
        'выстрел');
      if (hit && !passed) {
        passed = true;
        set('cmi.core.score.raw', 100, 'оценку');
        set('cmi.core.lesson_status', 'passed', 'состояние урока');
      }
      commit('сохранение выстрела');
    },
    finish: finish
  };
})();
