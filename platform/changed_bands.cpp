#include "platform/changed_bands.h"

#include <algorithm>
#include <cstring>

void copy_changes(const framebuffer& picture, framebuffer& copy, const changed_rows& changed) {
    for (int y = changed.top; y < changed.bottom; ++y) {
        const changed_rows::span& s = changed.rows[std::size_t(y)];
        if (s.first >= s.last) continue;
        const std::size_t at = std::size_t(y) * screen_width + std::size_t(s.first);
        std::memcpy(&copy[at], &picture[at], std::size_t(s.last - s.first));
    }
}

namespace {

// Differing pixels fewer than this many columns apart in a row go in one run: a character cell,
// where two boxes would cost more than the pixels between them.
constexpr int near_columns = 8;
// A box costs a request and a call to scale it; more than this many cost more than the pixels
// between them, and become bands.
constexpr std::size_t most_boxes = 32;

// Adds the run [first, last) of row y to the box that ends in the row above and comes near it,
// or to a new one. A run that would widen the box by more than a character cell starts a box of
// its own: a line along the ground under a signal post would otherwise make the post's box as
// wide as the screen.
void add_run(std::vector<screen_rect>& boxes, int y, int first, int last) {
    for (screen_rect& box : boxes) {
        if (box.y + box.h != y && box.y + box.h != y + 1) continue;
        if (first >= box.x + box.w + near_columns || last + near_columns <= box.x) continue;
        if (box.x - first > near_columns || last - (box.x + box.w) > near_columns) continue;
        const int right = std::max(box.x + box.w, last);
        box.x = std::min(box.x, first);
        box.w = right - box.x;
        box.h = y + 1 - box.y;
        return;
    }
    boxes.push_back({first, y, last - first, 1});
}

// Makes `into` the box round itself and `box`.
void join(screen_rect& into, const screen_rect& box) {
    const int right = std::max(into.x + into.w, box.x + box.w);
    const int bottom = std::max(into.y + into.h, box.y + box.h);
    into.x = std::min(into.x, box.x);
    into.y = std::min(into.y, box.y);
    into.w = right - into.x;
    into.h = bottom - into.y;
}

// The boxes, in the order of their first rows, each joined to the band above where their rows
// meet.
std::vector<screen_rect> bands(const std::vector<screen_rect>& boxes) {
    std::vector<screen_rect> result;
    for (const screen_rect& box : boxes) {
        if (result.empty() || box.y >= result.back().y + result.back().h)
            result.push_back(box);
        else
            join(result.back(), box);
    }
    return result;
}

} // namespace

std::vector<screen_rect> differing_boxes(const framebuffer& picture, framebuffer& shown,
                                         const changed_rows& changed) {
    std::vector<screen_rect> boxes;
    for (int y = changed.top; y < changed.bottom; ++y) {
        const changed_rows::span& s = changed.rows[std::size_t(y)];
        const std::uint8_t* a = &picture[std::size_t(y) * screen_width];
        std::uint8_t* b = &shown[std::size_t(y) * screen_width];
        for (int x = s.first; x < s.last;) {
            if (a[x] == b[x]) {
                ++x;
                continue;
            }
            const int first = x;
            int last = ++x;
            for (; x < s.last && x < last + near_columns; ++x)
                if (a[x] != b[x]) last = x + 1;
            std::memcpy(b + first, a + first, std::size_t(last - first));
            add_run(boxes, y, first, last);
        }
    }
    // The boxes of a page of text, one a word, become one a line; too many lines, and one box
    // round them all.
    if (boxes.size() > most_boxes) boxes = bands(boxes);
    if (boxes.size() > most_boxes) {
        screen_rect all = boxes.front();
        for (const screen_rect& box : boxes) join(all, box);
        boxes.assign(1, all);
    }
    return boxes;
}
