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

  // One call of the platform's API. A platform that refuses it ("false" or an error code) or
  // fails in it is told of once, in words for a teacher, and the lesson goes on either way.
  // `what` says what the platform did not do. Returns the answer, or null when refused.
  function call(what, name, args, answers_true) {
    var result, code = '0', words = '';
    try {
      result = String(api[name].apply(api, args));
      code = String(api.LMSGetLastError());
    } catch (e) {
      result = 'false';
      code = '101';
    }
    if ((!answers_true || result === 'true') && (code === '0' || code === '')) return result;
    if (!told) {
      told = true;
      try {
        if (code !== '0' && code !== '') words = String(api.LMSGetErrorString(code));
      } catch (e) {}
      message.textContent = 'Платформа обучения ' + what +
        (code !== '0' && code !== '' ? ' (код ' + code + (words ? ': ' + words : '') + ')' : '') +
        '. Урок продолжается, но в журнале платформы результат может быть неполным: ' +
        'сообщите об этом её администратору.';
      message.hidden = false;
      ballistics_page.layout();
    }
    return null;
  }

  function get(element, what) {
    var value = call('не ответила на вопрос ' + what, 'LMSGetValue', [element], false);
    return value === null ? '' : value;
  }

  function set(element, value, what) {
    call('не приняла ' + what, 'LMSSetValue', [element, String(value)], true);
  }

  function commit(what) {
    call('не сохранила ' + what, 'LMSCommit', [''], true);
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
    call('не приняла завершение урока', 'LMSFinish', [''], true);
    show_caption(caption.textContent + ' · результат передан платформе');
  }

  // The platform may take the page away without a stop report.
  window.addEventListener('pagehide', finish);

  return {
    // Whether a platform plays the page; asks it for the pupil and the earlier visit.
    connect: function () {
      api = find_api();
      if (!api) return false;
      if (call('не открыла урок', 'LMSInitialize', [''], true) === null) {
        api = null;
        return false;
      }
      student_id = get('cmi.core.student_id', 'об ученике');
      student_name = get('cmi.core.student_name', 'об ученике');
      status = get('cmi.core.lesson_status', 'о состоянии урока');
      suspend = get('cmi.suspend_data', 'о прошлом посещении');
      shots = Number(get('cmi.interactions._count', 'о прошлых выстрелах')) || 0;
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
      if (suspend !== 'variant=' + variant)
        set('cmi.suspend_data', 'variant=' + variant, 'вариант ученика');
      if (status === 'not attempted' || status === '') {
        set('cmi.core.lesson_status', 'incomplete', 'состояние урока');
        set('cmi.core.score.min', 0, 'оценку');
        set('cmi.core.score.max', 100, 'оценку');
        set('cmi.core.score.raw', 0, 'оценку');
      }
      commit('урок');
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
      commit('выстрел');
    },
    finish: finish
  };
})();
