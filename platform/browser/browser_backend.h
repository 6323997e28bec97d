#pragma once

#include "platform/backend.h"

#include <memory>
#include <string_view>

// The lesson's page in a web browser: the picture in its canvas, keys from the page and its
// touch pad, time from performance.now().
std::unique_ptr<backend> open_browser_page();

// One line of the page's hidden text for screen readers: lines 0 to 24 are the text rows, line
// 25 the note under them. The page tells a reader of each line that changed, unless `quiet`.
void set_reader_line(int line, std::string_view text, bool quiet);
// Words for the reader to say once, such as a character just typed.
void say_to_reader(std::string_view text);
