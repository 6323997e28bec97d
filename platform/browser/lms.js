// The page's link to a learning platform that plays it as a SCORM 1.2 lesson: the platform's
// `API` object, found the standard way, and what the pupil and the teacher see of it. What goes
// to the platform, and when, the program decides (lms_link.cpp). Without a platform nothing
// here is called but `connect`, and the page is the plain lesson.
var ballistics_lms = (function () {
  'use strict';
  var api = null, told = false;
  var student_id = '', student_name = '', start = {};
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

  // The platform's error code for a call that should answer "true": 0 where it did.
  function code_of(name, args) {
    var answer = call(name, args);
    if (String(answer.result) === 'true' && answer.code === '0') return 0;
    return Number(answer.code) || 101;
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

  // The pupil's name, isolated from the text around it and without the characters that would
  // reorder or hide it.
  function show_caption(rest) {
    var name = student_name.replace(ballistics_compat.hidden_characters, '').trim();
    ballistics_compat.replace_children(caption);
    if (name) {
      var isolated = document.createElement('bdi');
      isolated.textContent = name;
      caption.append(isolated, ' · ');
    }
    caption.append(rest);
    caption.hidden = false;
    ballistics_page.layout();
  }

  // The platform may take the page away without a stop report: the last chance to end the
  // session.
  window.addEventListener('pagehide', function () {
    if (api) _ballistics_lms_leave();
  });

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
      start.status = get('cmi.core.lesson_status', one_of(['passed', 'completed', 'failed',
        'incomplete', 'browsed', 'not attempted', '']), 'о состоянии урока') || '';
      start.mode = get('cmi.core.lesson_mode', one_of(['normal', 'browse', 'review', '']),
        'о режиме урока') || '';
      start.credit = get('cmi.core.credit', one_of(['credit', 'no-credit', '']), 'о зачёте') ||
        '';
      start.suspend = get('cmi.suspend_data', text_of(4096), 'о прошлом посещении') || '';
      start.count = String(get('cmi.interactions._count', count, 'о прошлых выстрелах') || '');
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
    // What the platform answered at the start: "status", "mode", "credit", "suspend" or
    // "count".
    start: function (what) { return start[what]; },
    // The calls of the platform's API, each with the platform's error code, 0 for "true".
    set: function (element, value) { return code_of('LMSSetValue', [element, value]); },
    commit: function () { return code_of('LMSCommit', ['']); },
    finish: function () { return code_of('LMSFinish', ['']); },
    // The platform's answer as text, '' where it is none.
    get: function (element) {
      var answer = call('LMSGetValue', [element]);
      var v = answer.result;
      return answer.code === '0' && (typeof v === 'string' || typeof v === 'number') ?
        String(v) : '';
    },
    tell: function (what, code) { tell(what, String(code)); },
    // The pupil and the variant beside the picture, for the whole session.
    show_caption: function (variant) {
      if (variant) document.title = 'Баллистика — вариант ' + variant;
      show_caption(variant ? 'вариант ' + variant : 'задача из учебника');
    },
    // The session has ended: whether the platform holds all of it.
    show_end: function (stored) {
      caption.appendChild(document.createTextNode(stored ? ' · результат передан платформе'
        : ' · результат мог не дойти до платформы: сообщите учителю'));
      ballistics_page.layout();
    },
    // Once the picture as it stands is painted, the program saves what the platform lacks.
    save_after_frame: function () {
      ballistics_page.after_frame(function () { _ballistics_lms_save(); });
    }
  };
})();
