// A class's lesson in the page: the class link a teacher hands out (#class=4821, or
// #class=4821&pupil=7, which skips the number's prompt), the pupil's code for the teacher
// beside the picture with a button that copies it, and the teacher's two dialogs for a class:
// «Ссылка для класса» (a class code, its link and its cards and key by pupils' numbers) and
// «Проверить коды» (the pupils' codes pasted in and read by the program's own code).
var ballistics_class = (function () {
  'use strict';
  var changed = false, link_used = false;

  // The class code and the pupil's number as the address gives them, for the program to
  // check; null for a part it does not give, and "%" for one whose escapes cannot be read, a bad
  // value like any other.
  function part(name) {
    var value = ballistics_address(name);
    return value === undefined ? null : value === null ? '%' : value;
  }
  function link() {
    var code = part('class');
    return [code, code === null ? null : part('pupil')];
  }
  var last_link = String(link());
  window.addEventListener('hashchange', function () {
    var now = String(link());
    if (now === last_link) return;
    // A link to or from a class starts the lesson again; a variant's link does so by itself.
    if (link()[0] !== null || last_link !== String([null, null])) {
      changed = true;
      ballistics_page.wake();
    }
    last_link = now;
  });

  var styles = document.createElement('style');
  styles.textContent =
    '#result-code{text-align:center;max-width:16em}' +
    '#result-code output{display:block;font:bold 1.3em monospace;color:#ff5;margin:2px 0 4px}' +
    '#result-code output,#codes-dialog pre{user-select:text;-webkit-user-select:text}' +
    '#class-link-address,#codes-dialog textarea{width:100%;box-sizing:border-box}' +
    '#codes-dialog{max-width:90vw}' +
    '#codes-dialog textarea{min-height:7em;font:inherit}' +
    '#codes-dialog pre{max-height:40vh;overflow:auto;background:#000;padding:6px;font-size:.9em}' +
    '#teacher-dialog .choices{display:flex;flex-direction:column;gap:8px}';
  document.head.appendChild(styles);

  // The code beside the picture, above the buttons: text to select, and a button to copy it.
  var box = document.createElement('div');
  box.id = 'result-code';
  box.hidden = true;
  box.innerHTML = '<div id="result-code-label">Код для учителя:</div>' +
    '<output aria-labelledby="result-code-label"></output>' +
    '<button type="button">Скопировать</button>';
  var code_text = box.querySelector('output'), copy_button = box.querySelector('button');
  var bar = document.getElementById('bar');
  bar.parentNode.insertBefore(box, bar);

  // To the clipboard where the browser allows it, else by the old command on a selection.
  function copy(text, done) {
    function by_selection() {
      var field = document.body.appendChild(document.createElement('textarea'));
      field.value = text;
      field.select();
      try { document.execCommand('copy'); } catch (e) {}
      field.remove();
      done();
    }
    var clipboard = navigator.clipboard;
    if (clipboard && clipboard.writeText) clipboard.writeText(text).then(done, by_selection);
    else by_selection();
  }
  copy_button.addEventListener('click', function () {
    copy_button.blur();
    copy(code_text.textContent, function () { ballistics_page.say('Код скопирован'); });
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
    '<pre id="codes-table" tabindex="0" aria-label="Коды учеников" hidden></pre>');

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

  // A file of the program's own making, downloaded.
  function download(text, type, name) {
    var url = URL.createObjectURL(new Blob([text], { type: type }));
    ballistics_compat.save(url, name);
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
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
  function show_address() {
    var code = class_code(code_field.value);
    address.value = code ? location.href.replace(/#.*$/, '') + '#class=' + code : '';
    say(link_dialog, code ? '' : bad_code);
    return code;
  }
  code_field.addEventListener('input', show_address);
  show_address();
  button(link_dialog, 'copy').addEventListener('click', function () {
    if (show_address()) copy(address.value, function () { say(link_dialog, 'Ссылка скопирована.'); });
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
  var pasted = '', csv_of = null;
  function read(csv) {
    var code = class_code(codes_class.value);
    if (!code) {
      say(codes_dialog, bad_code);
      return null;
    }
    pasted = codes_text.value;
    var text = UTF8ToString(_ballistics_read_codes(code, csv ? 1 : 0));
    pasted = '';
    return { code: code, text: text };
  }
  button(codes_dialog, 'read').addEventListener('click', function () {
    var got = read(false);
    if (!got) return;
    var rows = got.text.split('\n').length - 2;
    table.textContent = got.text;
    table.hidden = false;
    say(codes_dialog, '');
    codes_dialog.querySelector('.status').textContent =
      rows ? 'Кодов: ' + rows + '.' : 'В тексте нет кодов.';
    csv_of = got.code;
    button(codes_dialog, 'csv').disabled = false;
  });
  button(codes_dialog, 'csv').addEventListener('click', function () {
    var got = read(true);
    // The byte order mark lets a spreadsheet know the file is UTF-8.
    if (got) download('\ufeff' + got.text, 'text/csv;charset=utf-8',
      'ballistics-codes-' + got.code + '.csv');
  });
  codes_class.addEventListener('input', function () {
    button(codes_dialog, 'csv').disabled = class_code(codes_class.value) !== csv_of;
  });

  ballistics_page.on_button('teacher', function () { show_dialog(teacher_dialog); });

  return {
    link: link,
    take_change: function () {
      var was = changed;
      changed = false;
      return was;
    },
    started: function (title, class_work) {
      document.title = title;
      var variant = document.getElementById('variant');
      if (variant.hidden !== class_work) {
        variant.hidden = class_work;
        ballistics_page.layout();
      }
    },
    show_code: function (code) {
      code_text.textContent = code;
      if (box.hidden !== !code) {
        box.hidden = !code;
        ballistics_page.layout();
      }
    },
    pasted: function () { return pasted; }
  };
})();
