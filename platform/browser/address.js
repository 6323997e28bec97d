// One field of the page's address, as `variant` in ballistics.html#variant=17: the text after
// `name=` up to the next `&`, its escapes decoded. Undefined where the address has no such field,
// and null where its value cannot be decoded (#variant=17%, %D0): a teacher's mistyped link is a
// bad value like any other, never a page that stops while it loads.
function ballistics_address(name) {
  var fields = location.hash.replace(/^#/, '').split('&');
  for (var i = 0; i < fields.length; ++i) {
    var at = fields[i].indexOf('=');
    if (at < 0 || fields[i].slice(0, at) !== name) continue;
    try {
      return decodeURIComponent(fields[i].slice(at + 1));
    } catch (e) {
      return null;
    }
  }
  return undefined;
}
