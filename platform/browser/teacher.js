// The page's ways to give a pupil a variant and a teacher the cards: the address
// (#variant=17), the «Вариант» dialog that starts the lesson again with another number, and the
// «Учителю» dialog that opens the cards and the key, made by the program itself, for printing.
var ballistics_teacher = (function () {
  'use strict';
  var last_variant = 99;
  // The lesson's first start takes the address's variant as it is.
  var wanted = 0, changed = false, starting = true;

  // A variant's number as a pupil types it: one or two digits, 1 to 99; blank is the book's.
  function variant_number(text) {
    text = text.trim();
    if (text === '') return 0;
    if (!/^\d{1,2}$/.test(text)) return null;
    var n = Number(text);
    return n >= 1 && n <= last_variant ? n : null;
  }

  // The lesson starts again with it, unless it is the one running.
  function choose(n) {
    if (n === wanted) return;
    wanted = n;
    document.title = n ? 'Баллистика — вариант ' + n : 'Баллистика';
    if (!starting) {
      changed = true;
      ballistics_page.wake();
    }
  }

  var styles = document.createElement('style');
  styles.textContent =
    'dialog { background: #111; color: #ddd; border: 2px solid #cc0; border-radius: 8px; ' +
    'padding: 16px 20px; max-width: 26em; }' +
    'dialog::backdrop { background: rgba(0, 0, 0, 0.6); }' +
    'dialog h2 { font-size: 1.1em; margin: 0 0 10px; color: #ff5; }' +
    'dialog label { display: inline-block; margin: 6px 8px 6px 0; }' +
    'dialog input { font: inherit; width: 4em; min-height: 40px; padding: 0 6px; }' +
    'dialog .message { color: #f77; min-height: 1.3em; margin: 6px 0; }' +
    'dialog .buttons { display: flex; gap: 8px; justify-content: flex-end; margin-top: 10px; }';
  document.head.appendChild(styles);

  // A modal dialog with a form; Esc and «Отмена» close it without a word.
  function dialog(id, title, fields, hint, ok) {
    var d = ballistics_compat.dialog(document.createElement('dialog'));
    d.id = id;
    d.setAttribute('aria-labelledby', id + '-title');
    d.innerHTML = '<form method="dialog"><h2 id="' + id + '-title"></h2><p class="hint"></p>' +
      fields + '<p class="message" role="alert" aria-live="assertive"></p>' +
      '<div class="buttons"><button type="button" value="cancel">Отмена</button>' +
      '<button type="submit" value="ok">' + ok + '</button></div></form>';
    d.querySelector('h2').textContent = title;
    d.querySelector('.hint').textContent = hint;
    d.querySelector('button[value=cancel]').addEventListener('click', function () { d.close(); });
    // The browser gives the focus back to the button that opened the dialog; the lesson takes
    // it instead, so that the next Space is the lesson's and does not open the dialog again.
    // Some engines give it back only after the close event, hence the task of its own.
    d.addEventListener('close', function () {
      setTimeout(function () {
        if (document.activeElement) document.activeElement.blur();
      });
    });
    document.body.appendChild(d);
    return d;
  }

  var variant_dialog = dialog('variant-dialog', 'Вариант задачи',
    '<label for="variant-number">Номер варианта (от 1 до 99):</label>' +
    '<input id="variant-number" inputmode="numeric" autocomplete="off" maxlength="8">',
    'Пустое поле — задача из учебника. Урок начнётся заново.', 'Начать');
  var cards_dialog = dialog('cards-dialog', 'Карточки и ответы',
    '<label for="cards-first">Варианты с</label>' +
    '<input id="cards-first" inputmode="numeric" autocomplete="off" maxlength="8" value="1">' +
    '<label for="cards-last">по</label>' +
    '<input id="cards-last" inputmode="numeric" autocomplete="off" maxlength="8" value="30">',
    'Четыре карточки на листе A4 и ответы на отдельном листе.', 'Открыть для печати');

  function say(d, text) { d.querySelector('.message').textContent = text; }

  var number_field = variant_dialog.querySelector('input');
  variant_dialog.querySelector('form').addEventListener('submit', function (e) {
    var n = variant_number(number_field.value);
    if (n === null) {
      e.preventDefault();
      say(variant_dialog, 'Такого варианта нет: нужен номер от 1 до 99.');
      number_field.select();
      return;
    }
    choose(n);
  });

  function ask_variant(message) {
    number_field.value = wanted ? String(wanted) : '';
    say(variant_dialog, message || '');
    variant_dialog.showModal();
    number_field.select();
  }

  // The cards in a new tab, as this page at an address of their own that makes it the cards
  // (#cards=3-9), so that the tab stays the cards when reloaded, even with the lesson closed; or
  // as a file where the browser blocks new windows.
  // A class's cards by pupils' numbers are at #cards=1-30&class=4821.
  function open_page(html, first, last, class_code) {
    var range = first + '-' + last;
    var address = location.href.replace(/#.*$/, '') + '#cards=' + range +
      (class_code ? '&class=' + class_code : '');
    if (window.open(address, '_blank')) return;
    ballistics_compat.save(new Blob([html], { type: 'text/html;charset=utf-8' }),
      'ballistics-cards-' + (class_code ? class_code + '-' : '') + range + '.html');
  }

  // Framed inside another page, the lesson is a platform's, working or not: no pupil there is
  // to see the teacher's answers, neither through «Учителю» nor through the address.
  var framed = (function () {
    try {
      return window.self !== window.top;
    } catch (e) {
      return true;
    }
  })();
  if (framed) document.getElementById('teacher').hidden = true;

  // The page opened at #cards=3-9 becomes those cards, made by the program: true if it did.
  function cards_from_address() {
    if (framed) return false;
    var range = /^(\d{1,2})-(\d{1,2})$/.exec(ballistics_address('cards') || '');
    if (!range) return false;
    var class_code = /^\d{1,9}$/.exec(ballistics_address('class') || '');
    var html = UTF8ToString(class_code
      ? _ballistics_class_cards_page(Number(class_code[0]), Number(range[1]), Number(range[2]))
      : _ballistics_cards_page(Number(range[1]), Number(range[2])));
    if (html.charAt(0) !== '<') return false;
    document.open();
    document.write(html);
    document.close();
    return true;
  }

  var first_field = cards_dialog.querySelector('#cards-first');
  var last_field = cards_dialog.querySelector('#cards-last');
  cards_dialog.querySelector('form').addEventListener('submit', function (e) {
    var first = variant_number(first_field.value), last = variant_number(last_field.value);
    if (!first || !last || first > last) {
      e.preventDefault();
      say(cards_dialog, !first || !last ? 'Номера вариантов — от 1 до 99.'
        : 'Первый вариант должен быть не больше последнего.');
      return;
    }
    var html = UTF8ToString(_ballistics_cards_page(first, last));
    if (html.charAt(0) !== '<') {
      e.preventDefault();
      say(cards_dialog, html);
      return;
    }
    open_page(html, first, last);
  });

  function ask_cards() {
    say(cards_dialog, '');
    cards_dialog.showModal();
    first_field.select();
  }

  // The address a teacher hands out: ballistics.html#variant=17. Its variant (0 for a blank
  // one), null where it names one that does not exist or cannot be read, undefined where it
  // names none.
  function address_variant() {
    var value = ballistics_address('variant');
    if (value === undefined) return undefined;
    return value === null ? null : variant_number(value);
  }

  function from_address() {
    var n = address_variant();
    if (n === null) ask_variant('В ссылке нет такого варианта: нужен номер от 1 до 99.');
    else if (n !== undefined) choose(n);
  }

  return {
    // The lesson on its own follows its address, at the start and whenever a link changes it.
    // Inside a learning platform it never calls this: the platform fixes the variant.
    follow_address: function () {
      from_address();
      starting = false;
      window.addEventListener('hashchange', from_address);
    },
    // The address's variant for a platform that has kept none, without a word or a dialog.
    address_variant: function () { return address_variant() || 0; },
    variant: function () { return wanted; },
    take_change: function () {
      var was = changed;
      changed = false;
      return was;
    },
    ask_variant: function () { ask_variant(); },
    ask_cards: ask_cards,
    open_cards: open_page,
    cards_from_address: cards_from_address,
    framed: framed
  };
})();
