// What the page needs of the browser and older ones lack (Chrome 71, Firefox 68, Safari and iOS
// 12.2 are the oldest it serves): each newer call is tried first and has a plain stand-in, so
// that the other scripts use these and never test for a feature themselves.
var ballistics_compat = (function () {
  'use strict';
  var root = document.documentElement;

  // Runs f as soon as the running script is done (queueMicrotask: Firefox 69, Safari 12.1).
  function microtask(f) {
    if (typeof window.queueMicrotask === 'function') window.queueMicrotask(f);
    else Promise.resolve().then(f);
  }

  // Puts `children`, nodes or text, in place of what `parent` holds (replaceChildren: Chrome
  // 86, Firefox 78, Safari 14).
  function replace_children(parent, children) {
    children = children || [];
    if (typeof parent.replaceChildren === 'function') {
      parent.replaceChildren.apply(parent, children);
      return;
    }
    while (parent.firstChild) parent.removeChild(parent.firstChild);
    children.forEach(function (child) { parent.append(child); });
  }

  // The control and format characters and the line and paragraph separators, which reorder or
  // hide the text around them: \p{Cc}, \p{Cf}, U+2028 and U+2029 written out, since property
  // escapes need Firefox 78 and a script that holds one does not even load before it.
  var hidden_characters = new RegExp('[\\u0000-\\u001f\\u007f-\\u009f\\u00ad' +
    '\\u0600-\\u0605\\u061c\\u06dd\\u070f\\u0890-\\u0891\\u08e2\\u180e\\u200b-\\u200f' +
    '\\u2028-\\u202e\\u2060-\\u2064\\u2066-\\u206f\\ufeff\\ufff9-\\ufffb\\u{110bd}' +
    '\\u{110cd}\\u{13430}-\\u{1343f}\\u{1bca0}-\\u{1bca3}\\u{1d173}-\\u{1d17a}' +
    '\\u{e0001}\\u{e0020}-\\u{e007f}]', 'gu');

  // Whether the page can take the whole screen: never on an iPhone, nor in a frame that may not.
  var full_screen = Boolean((document.fullscreenEnabled || document.webkitFullscreenEnabled) &&
    (root.requestFullscreen || root.webkitRequestFullscreen));

  // Saves `blob` as the file `name`; where a link cannot download (Safari and iOS before 13) the
  // file opens in a tab of its own, to be saved or shared from there, and the lesson stays. Its
  // address lasts long enough for such a tab to load it.
  function save(blob, name) {
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    if ('download' in link) {
      link.download = name;
    } else {
      link.target = '_blank';
      link.rel = 'noopener';
    }
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // Where flex boxes have no gap (Chrome 84, Safari 14.1), the page's CSS spaces their items
  // with margins instead, under the class no-flex-gap.
  var probe = document.createElement('div');
  probe.style.cssText = 'display: flex; flex-direction: column; row-gap: 1px; position: absolute';
  probe.appendChild(document.createElement('div'));
  probe.appendChild(document.createElement('div'));
  document.body.appendChild(probe);
  if (probe.scrollHeight !== 1) root.classList.add('no-flex-gap');
  document.body.removeChild(probe);

  // A <dialog> made modal where the browser has no showModal (Firefox before 98, Safari before
  // 15.4): shown over a backdrop of its own, above everything, its first field or button
  // focused, Tab kept among its own fields and buttons, closed by Esc, by its form's submission
  // and by close(), which fire "close" as the browser's own do, and the focus then given back to
  // what had it.
  function dialog(d) {
    if (typeof d.showModal === 'function') return d;
    var backdrop = null, opener = null;
    d.classList.add('modal');
    // What Tab can reach inside: shown and not disabled.
    function reachable() {
      var all = d.querySelectorAll('input, textarea, button, select, a[href]');
      return Array.prototype.filter.call(all, function (e) {
        return !e.disabled && e.getClientRects().length > 0;
      });
    }
    // Tab past the last (or Shift+Tab before the first) goes round to the other end, as the page
    // behind the backdrop cannot be worked.
    function keep_focus(e) {
      var items = reachable(), at = document.activeElement;
      if (items.length === 0) {
        e.preventDefault();
        return;
      }
      var end = e.shiftKey ? items[0] : items[items.length - 1];
      if (at !== end && d.contains(at)) return;
      e.preventDefault();
      (e.shiftKey ? items[items.length - 1] : items[0]).focus();
    }
    // Esc wherever the focus is, before the lesson's own keys hear it.
    function on_key(e) {
      if (e.key === 'Tab') {
        keep_focus(e);
        return;
      }
      if (e.key !== 'Escape' && e.key !== 'Esc') return;
      e.preventDefault();
      e.stopPropagation();
      d.close();
    }
    d.showModal = function () {
      if (d.hasAttribute('open')) return;
      opener = document.activeElement;
      backdrop = document.body.appendChild(document.createElement('div'));
      backdrop.className = 'dialog-backdrop';
      d.setAttribute('open', '');
      document.addEventListener('keydown', on_key, true);
      var items = reachable();
      if (items.length > 0) items[0].focus();
    };
    d.close = function () {
      if (!d.hasAttribute('open')) return;
      d.removeAttribute('open');
      document.removeEventListener('keydown', on_key, true);
      document.body.removeChild(backdrop);
      backdrop = null;
      var inside = d.contains(document.activeElement);
      if (inside && opener && opener.focus && document.contains(opener)) opener.focus();
      opener = null;
      d.dispatchEvent(new Event('close'));
    };
    // After the form's own handlers, which refuse a bad value by preventing the submission.
    d.addEventListener('submit', function (e) {
      if (e.defaultPrevented) return;
      e.preventDefault();
      d.close();
    });
    return d;
  }

  return {
    microtask: microtask,
    replace_children: replace_children,
    hidden_characters: hidden_characters,
    full_screen: full_screen,
    save: save,
    dialog: dialog
  };
})();
