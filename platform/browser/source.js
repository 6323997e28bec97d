// The page as it came, before any of its scripts changed it, of which a class's lesson file is
// made: this script runs first, and the parser has read the page up to the end of this script,
// which holds all the others.
var ballistics_source = '<!doctype html>\n' + document.documentElement.outerHTML;
