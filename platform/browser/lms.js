// The page's link to a learning platform that plays it as a SCORM 1.2 lesson: the platform's
// `API` object, found the standard way, takes the pupil's variant, every trial shot and the
// result. Without a platform every call here does nothing and the page is the plain lesson.
var ballistics_lms = (function () {
  'use strict';
  var api = null, told = false, finished = false, began = false, passed = false;
  // A preview (Moodle's «Preview» plays the lesson in browse mode) or a session without credit
  // records the shots but sets no score and no pass.
  var browsing = false, for_credit = true;
  var shots = 0, variant = 0, answer = '', start = Date.now();
  var student_id = '', student_name = '', status = '', suspend = '';
  // Every value set in this session, to be set again after a refused commit. A platform may
  // count what a refused commit carried as sent and pass the same value over next time (Moodle
  // does), so the values that have a second spelling of the same meaning take the other one.
  var values = new Map(), respelled = new Map(), save_asked = false;
  // The elements set when a commit was refused, all of them, to be set again.
  var set_again = [];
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

  // Trouble with the platform is told of once, in words for a teacher, beside the buttons; the
  // lesson goes on either way. `what` says what the platform did not do.
  function tell(what, code) {
    if (told) return;
    told = true;
    var words = '';
    try {
      if (code !== '0') words = String(api.LMSGetErrorString(code));
    } catch (e) {}
    message.textContent = 'Платформа обучения ' + what +
      (code !== '0' ? ' (код ' + code + (words ? ': ' + words : '') + ')' : '') +
      '. Урок продолжается, но в журнале платформы результат может быть неполным: ' +
      'сообщите об этом её администратору.';
    message.hidden = false;
    ballistics_page.layout();
  }

  // One call of the platform's API: its answer as it came, and the error code it gives then
  // ("101" where the call itself fails, as when the platform's window has gone).
  function call(name, args) {
    try {
      var result = api[name].apply(api, args);
      var code = String(api.LMSGetLastError());
      return { result: result, code: code === '' ? '0' : code };
    } catch (e) {
      return { result: undefined, code: '101' };
    }
  }

  // A call that answers "true" when the platform did it.
  function done(what, name, args) {
    var answer = call(name, args);
    if (String(answer.result) === 'true' && answer.code === '0') return true;
    tell(what, answer.code);
    return false;
  }

  // What the platform answers about an element, read as text of the form `fits` accepts, or
  // null: anything else (no answer, null, a number, a word out of the list) is refused.
  function get(element, fits, what) {
    var answer = call('LMSGetValue', [element]);
    if (answer.code === '0' && fits(answer.result)) return String(answer.result);
    tell('ответила не так, как ждёт урок, на вопрос ' + what + ' (' + element + ')', answer.code);
    return null;
  }

  function text_of(longest) {
    return function (v) { return typeof v === 'string' && v.length <= longest; };
  }
  function one_of(words) {
    return function (v) { return typeof v === 'string' && words.indexOf(v) >= 0; };
  }
  // An id as the program's --answer-key-for reads it from a list: at most 255 bytes of UTF-8,
  // no line breaks or other control characters (blanks and tabs at its ends are dropped by
  // both); blank is no id.
  function pupil_id(v) {
    return typeof v === 'string' && new TextEncoder().encode(v).length <= 255 &&
      !/[\u0000-\u0008\u000a-\u001f\u007f]/.test(v);
  }
  // A count, as text; Moodle's own player answers a number once it has counted shots itself.
  function count(v) {
    return (typeof v === 'string' && /^\d{1,6}$/.test(v)) ||
      (typeof v === 'number' && Number.isInteger(v) && v >= 0 && v < 1e6);
  }

  // The value in the spelling its element takes now: the other one, where it has one, after
  // each refused commit.
  function spelled(element, value) {
    if (!respelled.get(element)) return value;
    if (element === 'cmi.suspend_data') return value + ';';
    if (/^\d+$/.test(value)) return value + '.0';
    if (/^\d\d:\d\d:\d\d$/.test(value)) return value + '.0';
    return value;
  }

  function set(element, value) {
    value = String(value);
    values.set(element, value);
    var what = element === 'cmi.suspend_data' ? 'вариант ученика'
      : element.startsWith('cmi.interactions.') ? 'выстрел'
        : element.startsWith('cmi.core.score.') ? 'оценку'
          : element === 'cmi.core.lesson_status' ? 'состояние урока'
            : element === 'cmi.core.exit' ? 'выход из урока' : 'время урока';
    done('не приняла ' + what, 'LMSSetValue', [element, spelled(element, value)]);
  }

  // After a refused commit every value goes again, so that the next commit carries them all.
  function commit(what) {
    set_again.splice(0).forEach(function (element) {
      respelled.set(element, !respelled.get(element));
      set(element, values.get(element));
    });
    if (done('не сохранила ' + what, 'LMSCommit', [''])) return true;
    set_again = Array.from(values.keys());
    return false;
  }

  function two(n) { return String(n).padStart(2, '0'); }

  function session_time() {
    var seconds = Math.max(0, Math.round((Date.now() - start) / 1000));
    return two(Math.floor(seconds / 3600)) + ':' + two(Math.floor(seconds / 60) % 60) + ':' +
      two(seconds % 60);
  }

  // The pupil's place: resumed next time until the pass, and the time so far, which stay
  // stored even where the platform never hears the end of the session.
  function keep_place() {
    set('cmi.core.exit', passed ? '' : 'suspend');
    set('cmi.core.session_time', session_time());
  }

  // Committed once the picture that shows why has been painted, so that a slow platform holds
  // up nothing the pupil is waiting to see.
  function save_after_frame(what) {
    if (save_asked) return;
    save_asked = true;
    ballistics_page.after_frame(function () {
      save_asked = false;
      if (finished) return;
      keep_place();
      commit(what);
    });
  }

  // The pupil's name, isolated from the text around it and without the characters that would
  // reorder or hide it.
  function show_caption(rest) {
    var name = student_name.replace(/[\p{Cc}\p{Cf}\u2028\u2029]/gu, '').trim();
    caption.replaceChildren();
    if (name) {
      var isolated = document.createElement('bdi');
      isolated.textContent = name;
      caption.append(isolated, ' · ');
    }
    caption.append(rest);
    caption.hidden = false;
    ballistics_page.layout();
  }

  function finish() {
    if (!api || finished) return;
    finished = true;
    keep_place();
    var stored = commit('урок');
    stored = done('не приняла завершение урока', 'LMSFinish', ['']) || stored;
    caption.append(stored ? ' · результат передан платформе'
      : ' · результат мог не дойти до платформы: сообщите учителю');
    ballistics_page.layout();
  }

  // The platform may take the page away without a stop report.
  window.addEventListener('pagehide', finish);

  return {
    // Whether a platform plays the page; asks it for the pupil and the earlier visit.
    connect: function () {
      api = find_api();
      if (!api) return false;
      if (!done('не открыла урок', 'LMSInitialize', [''])) {
        api = null;
        return false;
      }
      student_id = get('cmi.core.student_id', pupil_id, 'об ученике');
      student_name = get('cmi.core.student_name', text_of(255), 'об ученике') || '';
      status = get('cmi.core.lesson_status', one_of(['passed', 'completed', 'failed',
        'incomplete', 'browsed', 'not attempted', '']), 'о состоянии урока') || '';
      var mode = get('cmi.core.lesson_mode', one_of(['normal', 'browse', 'review', '']),
        'о режиме урока');
      var credit = get('cmi.core.credit', one_of(['credit', 'no-credit', '']), 'о зачёте');
      suspend = get('cmi.suspend_data', text_of(4096), 'о прошлом посещении') || '';
      shots = Number(get('cmi.interactions._count', count, 'о прошлых выстрелах') || 0);
      // Unsure whether the session counts, the lesson gives no mark.
      browsing = mode === 'browse';
      for_credit = (mode === 'normal' || mode === '') && (credit === 'credit' || credit === '');
      passed = status === 'passed';
      // The platform fixes the pupil's variant, and a pupil has no use for the teacher's
      // answers, in a frame or in a window of its own.
      ['variant', 'class', 'teacher'].forEach(function (id) {
        document.getElementById(id).hidden = true;
      });
      ballistics_page.layout();
      return true;
    },
    // The pupil's id, asked for only where no variant was kept and the address gives none;
    // '' where the platform gave none, which the teacher hears of: every pupil would get the
    // same variant.
    student_id: function () {
      if (student_id !== null && !/\S/.test(student_id)) {
        tell('не сообщила уроку, кто ученик (cmi.core.student_id пуст), и вариант по ученику ' +
          'не выбрать: урок идёт с задачей из учебника', '0');
      }
      return student_id || '';
    },
    // The variant kept from an earlier visit, or 0.
    stored_variant: function () {
      var m = /^variant=([1-9][0-9]?);?$/.exec(suspend);
      return m ? Number(m[1]) : 0;
    },
    // The lesson starts with the variant; the answer as the solution shows it.
    begin: function (chosen, right_answer) {
      if (!api || finished || began) return;
      began = true;
      variant = chosen;
      answer = right_answer;
      if (variant) {
        document.title = 'Баллистика — вариант ' + variant;
        if (suspend.replace(/;$/, '') !== 'variant=' + variant)
          set('cmi.suspend_data', 'variant=' + variant);
      }
      var fresh = status === 'not attempted' || status === '';
      if (fresh && for_credit) {
        set('cmi.core.lesson_status', 'incomplete');
        set('cmi.core.score.min', 0);
        set('cmi.core.score.max', 100);
        set('cmi.core.score.raw', 0);
      } else if (fresh && browsing) {
        set('cmi.core.lesson_status', 'browsed');
      }
      show_caption(variant ? 'вариант ' + variant : 'задача из учебника');
      save_after_frame('урок');
    },
    // One trial shot at its verdict: the speed it flew and whether it hit.
    shot: function (speed, hit) {
      if (!api || finished || !began) return;
      var n = 'cmi.interactions.' + shots + '.', t = new Date();
      shots += 1;
      set(n + 'id', 'variant-' + variant + '-shot-' + shots);
      set(n + 'type', 'numeric');
      set(n + 'student_response', speed);
      set(n + 'correct_responses.0.pattern', answer);
      set(n + 'result', hit ? 'correct' : 'wrong');
      set(n + 'time', two(t.getHours()) + ':' + two(t.getMinutes()) + ':' + two(t.getSeconds()));
      if (hit && !passed && for_credit) {
        passed = true;
        set('cmi.core.score.raw', 100);
        set('cmi.core.lesson_status', 'passed');
      }
      save_after_frame('выстрел');
    },
    finish: finish
  };
})();
