#include "screen/keyboard.h"

#include "screen/description.h"
#include "screen/display.h"
#include "screen/text.h"

namespace {

void unprint_last_character() {
    display& d = the_display();
    if (d.cursor_column > 1) {
        --d.cursor_column;
    } else if (d.cursor_row > 1) {
        --d.cursor_row;
        d.cursor_column = text_columns;
    }
    const int row = d.cursor_row, column = d.cursor_column;
    print_cp866(" ");
    locate(row, column);
}

} // namespace

std::string poll_key() {
    display& d = the_display();
    d.platform->deliver_keys(d.keys);
    if (d.keys.waiting.empty()) {
        // A loop that draws between polls is animating, and its own pause shows the picture:
        // shown here, it could be caught between an erase and the redraw. One that polls without
        // drawing is only waiting for a key, so it shows what it has and sleeps until one comes.
        if (d.drawn_since_poll) {
            d.drawn_since_poll = false;
            return {};
        }
        show_if_changed();
        d.platform->wait(until_key);
        d.platform->deliver_keys(d.keys);
        if (d.keys.waiting.empty()) return {};
    }
    d.drawn_since_poll = false;
    std::string key = std::move(d.keys.waiting.front());
    d.keys.waiting.pop_front();
    return key;
}

void wait_seconds_or_key(float n) {
    display& d = the_display();
    show_if_changed();
    // Presses already in the buffer do not count; one still on its way from the backend does.
    const unsigned long before = d.keys.presses;
    const double deadline = d.platform->now() + n;
    for (;;) {
        d.platform->deliver_keys(d.keys);
        if (d.keys.presses != before || d.platform->now() >= deadline) return;
        d.platform->wait(deadline);
    }
}

std::string input_line(std::size_t longest) {
    // The prompt too, before any echo.
    show_if_changed();
    std::string line;
    for (;;) {
        const std::string key = poll_key();
        if (key.size() != 1) continue;
        const char c = key[0];
        if (c == key_enter) return line;
        if (c == key_backspace) {
            if (line.empty()) continue;
            line.pop_back();
            unprint_last_character();
            describe_typing(0);
        } else if (static_cast<unsigned char>(c) >= 32 && line.size() < longest) {
            line += c;
            print_cp866(key);
            describe_typing(c);
        } else {
            continue;
        }
        // Each key's echo is a picture of its own, even a blank over a blank, so that a reader
        // hears what the key did apart from what the screen did before and does next.
        the_display().dirty = true;
        show_if_changed();
    }
}
