// A class's lesson in the page: the class link a teacher hands out (#class=4821, or
// #class=4821&pupil=7, which skips the number's prompt), the class's lesson file (this page
// with the class marked in its head), the «Класс» button that asks a class code, the pupil's
// code for the teacher beside the picture with a button that copies it, and the teacher's two
// dialogs for a class: «Ссылка для класса» (a class code, its link, its lesson file and its
// cards and key by pupils' numbers) and «Проверить коды» (the pupils' codes pasted in and read
// by the program's own code).
var ballistics_class = (function () {
  'use strict';
  var changed = false, link_used = false;
  // The class the «Класс» button gave: null before it was pressed, '' until the prompt has the
  // code, then the code, kept for the next pupil.
  var by_button = null;

  // The class code and the pupil's number as the address gives them, for the program to
  // check; null for a part it does not give, and "%" for one whose escapes cannot be read, a bad
  // value like any other.
  function part(name) {
    var value = ballistics_address(name);
    return value === undefined ? null : value === null ? '%' : value;
  }
  function link() {
    var code = part('class');
    return [code, part('pupil'), by_button];
  }
  // The address's class link alone, by which a link followed on the open page is known.
  function address_link() {
    var code = part('class');
    return String([code, code === null ? null : part('pupil')]);
  }
  var last_link = address_link();
  window.addEventListener('hashchange', function () {
    var now = address_link();
    if (now === last_link) return;
    // A link to or from a class starts the lesson again; a variant's link does so by itself.
    if (part('class') !== null || last_link !== String([null, null])) {
      changed = true;
      ballistics_page.wake();
    }
    last_link = now;
  });

  var styles = document.createElement('style');
  styles.textContent =
    '#result-code{text-align:center;max-width:16em}' +
    '#result-code output{display:block;font:bold 1.3em monospace;color:#ff5;margin:2px 0 4px}' +
    '#result-code output,#codes-table{user-select:text;-webkit-user-select:text;' +
    '-webkit-touch-callout:default}' +
    '.copy-sign{color:#7e7;min-height:1.2em}' +
    '#class-link-address,#codes-dialog textarea{width:100%;box-sizing:border-box}' +
    '.file-warning{color:#fc6}' +
    // Within any screen, a phone's too: the dialog scrolls, and the table inside it.
    '#class-link-dialog,#codes-dialog{box-sizing:border-box;max-width:calc(100vw - 16px);' +
    'max-height:calc(100vh - 16px);overflow:auto}' +
    '#class-link-dialog{width:30em}#codes-dialog{width:46em;padding:12px 14px}' +
    '#codes-dialog textarea{min-height:6em;font:inherit}' +
    '#codes-table{max-height:45vh;overflow:auto;background:#000;font-size:.85em}' +
    '#codes-table table{border-collapse:collapse;min-width:100%}' +
    '#codes-table th,#codes-table td{padding:3px 6px;border-bottom:1px solid #333;' +
    'text-align:right;vertical-align:top}' +
    '#codes-table th{position:sticky;top:0;background:#222;font-weight:normal;color:#ff5}' +
    '#codes-table td:last-child,#codes-table th:last-child{text-align:left;min-width:12em}' +
    '#codes-table .unread td{text-align:left;color:#fc6}' +
    // On a phone the notes take lines of their own under their rows, whole at the left,
    // while the numbers' columns scroll.
    '@media (max-width:600px){#codes-table table{display:grid;' +
    'grid-template-columns:repeat(7,auto)}' +
    '#codes-table thead,#codes-table tbody,#codes-table tr{display:contents}' +
    '#codes-table td:last-child,#codes-table th:last-child{grid-column:1/-1}' +
    '#codes-table td:last-child:empty{display:none}' +
    '#codes-table th,#codes-table td{padding:3px 2px}' +
    '#codes-dialog{padding:10px 8px}#codes-table{font-size:.75em}}' +
    '#teacher-dialog .choices{display:flex;flex-direction:column;gap:8px}';
  document.head.appendChild(styles);

  // The code beside the picture, above the buttons: text to select, and a button to copy it.
  var box = document.createElement('div');
  box.id = 'result-code';
  box.hidden = true;
  box.innerHTML = '<div id="result-code-label">Код для учителя:</div>' +
    '<output aria-labelledby="result-code-label"></output>' +
    '<button type="button">Скопировать</button><div class="copy-sign"></div>';
  var code_text = box.querySelector('output'), copy_button = box.querySelector('button');
  var code_sign = box.querySelector('.copy-sign');
  var bar = document.getElementById('bar');
  bar.parentNode.insertBefore(box, bar);

  // To the clipboard where the browser allows it, else by the old command on the text selected
  // where it stands: in the open dialog, or beside the picture, for a modal dialog lets nothing
  // outside it be selected. `done` hears whether the browser confirmed the copy; where it did
  // not, the text stays selected for the reader's own Ctrl+C.
  function copy(text, select, done) {
    function by_selection() {
      select();
      var copied = false;
      try { copied = document.execCommand('copy'); } catch (e) {}
      done(copied);
    }
    var clipboard = navigator.clipboard;
    if (clipboard && clipboard.writeText) {
      clipboard.writeText(text).then(function () { done(true); }, by_selection);
    } else {
      by_selection();
    }
  }
  var selected_hint = 'Выделено — нажмите Ctrl+C (на телефоне — «Копировать»)';
  function select_contents(element) {
    var range = document.createRange();
    range.selectNodeContents(element);
    var selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
  }
  copy_button.addEventListener('click', function () {
    copy_button.blur();
    copy(code_text.textContent, function () { select_contents(code_text); }, function (copied) {
      var sign = copied ? 'Код скопирован ✓' : selected_hint;
      code_sign.textContent = sign;
      ballistics_page.say(sign);
      ballistics_page.layout();
    });
  });

  // A modal dialog of the page's kind; its close hands the focus back to the lesson, unless
  // it opened another dialog.
  function dialog(id, title, body) {
    var d = ballistics_compat.dialog(document.createElement('dialog'));
    d.id = id;
    d.setAttribute('aria-labelledby', id + '-title');
    d.innerHTML = '<form method="dialog"><h2 id="' + id + '-title"></h2>' + body +
      '<p class="message" role="alert" aria-live="assertive"></p>' +
      '<div class="buttons"><button type="button" value="cancel">Закрыть</button></div></form>';
    d.querySelector('h2').textContent = title;
    d.querySelector('button[value=cancel]').addEventListener('click', function () { d.close(); });
    d.addEventListener('close', function () {
      setTimeout(function () {
        if (!document.querySelector('dialog[open]') && document.activeElement)
          document.activeElement.blur();
      });
    });
    document.body.appendChild(d);
    return d;
  }
  function say(d, text) { d.querySelector('.message').textContent = text; }

  var teacher_dialog = dialog('teacher-dialog', 'Учителю',
    '<div class="choices"><button type="button" value="cards">Карточки и ответы</button>' +
    '<button type="button" value="link">Ссылка для класса</button>' +
    '<button type="button" value="codes">Проверить коды</button></div>');
  var link_dialog = dialog('class-link-dialog', 'Ссылка для класса',
    '<p>По ссылке ученик вводит номер в журнале и решает свой вариант.</p>' +
    '<label for="class-code">Код класса (от 4 до 6 цифр):</label>' +
    '<input id="class-code" inputmode="numeric" autocomplete="off" maxlength="8">' +
    '<p><label for="class-link-address">Ссылка:</label>' +
    '<input id="class-link-address" readonly></p>' +
    '<p><button type="button" value="copy">Скопировать ссылку</button></p>' +
    '<p class="copy-sign" role="status"></p>' +
    '<p class="file-warning" hidden>Это ссылка на файл на этом компьютере: она откроется ' +
    'только здесь. Ученикам отправьте файл урока (кнопка ниже) или ссылку на урок на ' +
    'сайте.</p>' +
    '<p><button type="button" value="lesson">Скачать урок для класса</button></p>' +
    '<p>Файл урока открывается где угодно — из сообщения, с флешки — сразу с вопросом о ' +
    'номере в журнале этого класса.</p>' +
    '<label for="class-first">Номера с</label>' +
    '<input id="class-first" inputmode="numeric" autocomplete="off" maxlength="8" value="1">' +
    '<label for="class-last">по</label>' +
    '<input id="class-last" inputmode="numeric" autocomplete="off" maxlength="8" value="30">' +
    '<p><button type="button" value="key">Карточки и ответы по номерам</button></p>');
  var codes_dialog = dialog('codes-dialog', 'Проверить коды',
    '<label for="codes-class">Код класса:</label>' +
    '<input id="codes-class" inputmode="numeric" autocomplete="off" maxlength="8">' +
    '<p><label for="codes-text">Ответы учеников (вставьте сообщения с кодами):</label></p>' +
    '<textarea id="codes-text"></textarea>' +
    '<p><button type="button" value="read">Проверить</button> ' +
    '<button type="button" value="csv" disabled>Скачать CSV</button></p>' +
    '<p class="status" role="status"></p>' +
    '<div id="codes-table" tabindex="0" role="region" aria-label="Коды учеников" hidden></div>');

  function button(d, value) { return d.querySelector('button[value=' + value + ']'); }
  function show_dialog(d, first) {
    say(d, '');
    d.showModal();
    if (first) first.select();
  }
  // Digits alone, leading zeros allowed, as the program reads every number.
  function number_in(text, low, high) {
    text = text.trim();
    var n = /^\d{1,9}$/.test(text) ? Number(text) : 0;
    return n >= low && n <= high ? n : null;
  }
  function class_code(text) { return number_in(text, 1000, 999999); }
  function pupil_number(text) { return number_in(text, 1, 99); }
  var bad_code = 'Код класса — число от 1000 до 999999.';

  // A file of the program's own making, downloaded: text, or its bytes.
  function download(text, type, name) {
    ballistics_compat.save(new Blob([text], { type: type }), name);
  }

  button(teacher_dialog, 'cards').addEventListener('click', function () {
    teacher_dialog.close();
    ballistics_teacher.ask_cards();
  });
  button(teacher_dialog, 'link').addEventListener('click', function () {
    teacher_dialog.close();
    link_used = true;
    show_dialog(link_dialog, code_field);
  });
  button(teacher_dialog, 'codes').addEventListener('click', function () {
    teacher_dialog.close();
    // The class whose link the teacher just made, if any.
    if (!codes_class.value && link_used) codes_class.value = code_field.value;
    show_dialog(codes_dialog, codes_text);
  });

  var code_field = link_dialog.querySelector('#class-code');
  var address = link_dialog.querySelector('#class-link-address');
  // A code of four digits the teacher may keep or change.
  var random = new Uint32Array(1);
  (window.crypto || window.msCrypto).getRandomValues(random);
  code_field.value = String(1000 + random[0] % 9000);
  var link_sign = link_dialog.querySelector('.copy-sign');
  // A link to a file on this computer opens nowhere else.
  link_dialog.querySelector('.file-warning').hidden = location.protocol !== 'file:';
  function show_address() {
    var code = class_code(code_field.value);
    address.value = code ? location.href.replace(/#.*$/, '') + '#class=' + code : '';
    say(link_dialog, code ? '' : bad_code);
    link_sign.textContent = '';
    return code;
  }
  code_field.addEventListener('input', show_address);
  show_address();
  button(link_dialog, 'copy').addEventListener('click', function () {
    if (!show_address()) return;
    copy(address.value, function () {
      address.focus();
      address.setSelectionRange(0, address.value.length);
    }, function (copied) {
      link_sign.textContent = copied ? 'Ссылка скопирована ✓' : selected_hint;
    });
  });
  button(link_dialog, 'lesson').addEventListener('click', function () {
    var code = show_address();
    if (!code) return;
    var html = UTF8ToString(_ballistics_class_lesson_file(code));
    if (!html) return say(link_dialog, 'Урок для класса не получился: у страницы нет заголовка.');
    download(html, 'text/html;charset=utf-8',
      UTF8ToString(_ballistics_class_lesson_file_name(code)));
  });
  button(link_dialog, 'key').addEventListener('click', function () {
    var code = show_address();
    var first = pupil_number(link_dialog.querySelector('#class-first').value);
    var last = pupil_number(link_dialog.querySelector('#class-last').value);
    if (!code) return;
    if (!first || !last || first > last) {
      say(link_dialog, !first || !last ? 'Номера в журнале — от 1 до 99.'
        : 'Первый номер должен быть не больше последнего.');
      return;
    }
    var html = UTF8ToString(_ballistics_class_cards_page(code, first, last));
    if (html.charAt(0) !== '<') return say(link_dialog, html);
    ballistics_teacher.open_cards(html, first, last, code);
  });

  var codes_class = codes_dialog.querySelector('#codes-class');
  var codes_text = codes_dialog.querySelector('#codes-text');
  var table = codes_dialog.querySelector('#codes-table');
  var codes_status = codes_dialog.querySelector('.status');
  var read_button = button(codes_dialog, 'read');
  var csv_button = button(codes_dialog, 'csv');
  // The CSV of the table shown, made from the same reading, and its class; the reading under
  // way, if one is.
  var csv = null, csv_class = 0, reading = null;
  // What the program's --read-codes takes from a file, in UTF-8's bytes; a longer paste is
  // refused before it is read.
  var longest_paste = 16 * 1024 * 1024;
  var too_long = 'Текст длиннее 16 МБ: вставьте его частями.';
  // The paste goes to the program in pieces, as many between two frames as take a few
  // milliseconds, so that the lesson's picture goes on while a long one is read.
  var piece_length = 32768, piece_ms = 6, most_shown_rows = 50000;
  function read_codes(code, text, done) {
    var at = 0, bytes = 0;
    var me = reading = {};
    _ballistics_codes_start(code);
    function step() {
      if (reading !== me) return;
      var start = performance.now();
      while (at < text.length && performance.now() - start < piece_ms) {
        var end = Math.min(at + piece_length, text.length);
        // A piece ends between two characters, not inside a surrogate pair.
        var last = text.charCodeAt(end - 1);
        if (end < text.length && last >= 0xD800 && last <= 0xDBFF) --end;
        var piece = text.slice(at, end);
        var room = piece.length * 3 + 1;
        var size = stringToUTF8(piece, _ballistics_codes_piece(room), room);
        bytes += size;
        if (bytes > longest_paste) {
          reading = null;
          return done(false);
        }
        _ballistics_codes_read(size);
        at = end;
      }
      if (at < text.length) {
        return setTimeout(step);
      }
      reading = null;
      done(true);
    }
    step();
  }
  // A reading left unfinished: the dialog closed, or the box changed under it.
  function stop_reading() {
    if (reading === null) return false;
    reading = null;
    read_button.disabled = false;
    codes_status.textContent = '';
    return true;
  }
  codes_dialog.addEventListener('close', stop_reading);
  read_button.addEventListener('click', function () {
    var code = class_code(codes_class.value);
    if (!code) return say(codes_dialog, bad_code);
    var text = codes_text.value;
    csv = null;
    csv_button.disabled = true;
    table.hidden = true;
    table.textContent = '';
    codes_status.textContent = '';
    // Each UTF-16 unit of the text is one byte of UTF-8 at least.
    if (text.length > longest_paste) return say(codes_dialog, too_long);
    say(codes_dialog, '');
    read_button.disabled = true;
    codes_status.textContent = 'Читаю коды…';
    read_codes(code, text, function (read) {
      read_button.disabled = false;
      codes_status.textContent = '';
      if (!read) return say(codes_dialog, too_long);
      var rows = _ballistics_codes_rows();
      // A table longer than any school's would take the page seconds to lay out: its first
      // rows are shown, and the CSV has them all.
      table.innerHTML = UTF8ToString(_ballistics_codes_table(most_shown_rows));
      var bytes = _ballistics_codes_csv();
      csv = HEAPU8.slice(bytes, bytes + _ballistics_codes_csv_size());
      csv_class = code;
      table.hidden = false;
      codes_status.textContent = !rows ? 'В тексте нет кодов.' : 'Кодов: ' + rows + '.' +
        (rows > most_shown_rows ? ' В таблице первые ' + most_shown_rows + ', все — в CSV.' : '');
      csv_button.disabled = false;
    });
  });
  csv_button.addEventListener('click', function () {
    if (csv !== null) download(csv, 'text/csv;charset=utf-8', 'ballistics-codes-' + csv_class + '.csv');
  });
  // A table that no longer is the box's is not saved as if it were, nor is a reading of what
  // the box held finished.
  function box_changed() {
    if (!stop_reading() && csv === null) return;
    csv = null;
    csv_button.disabled = true;
    codes_status.textContent = 'Текст или код класса изменились: нажмите «Проверить» ещё раз.';
  }
  codes_class.addEventListener('input', box_changed);
  codes_text.addEventListener('input', box_changed);

  // The «Класс» button: the lesson starts again and asks the class code, then the number, as a
  // class link would.
  ballistics_page.on_button('class', function () {
    by_button = '';
    changed = true;
    ballistics_page.wake();
  });

  // A pupil's page: nothing of the teacher's, no other variant, no other class. A page in a
  // frame shows no «Учителю» in any case.
  function pupils_page(pupils) {
    var shown = { variant: !pupils, 'class': !pupils, teacher: !pupils && !ballistics_teacher.framed };
    var moved = false;
    Object.keys(shown).forEach(function (id) {
      var b = document.getElementById(id);
      if (b.hidden === !shown[id]) return;
      b.hidden = !shown[id];
      moved = true;
    });
    if (moved) ballistics_page.layout();
  }

  ballistics_page.on_button('teacher', function () { show_dialog(teacher_dialog); });

  return {
    link: link,
    take_change: function () {
      var was = changed;
      changed = false;
      return was;
    },
    // The lesson file's mark of its class, null in a page that is none.
    file_mark: function (name) {
      var mark = document.querySelector('meta[name="' + name + '"]');
      return mark ? mark.getAttribute('content') || '' : null;
    },
    pupils_page: pupils_page,
    started: function (title, class_code) {
      document.title = title;
      if (by_button === '') by_button = class_code ? String(class_code) : null;
    },
    show_code: function (code) {
      code_text.textContent = code;
      code_sign.textContent = '';
      if (box.hidden !== !code) {
        box.hidden = !code;
        ballistics_page.layout();
      }
    }
  };
})();
