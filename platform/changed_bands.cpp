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
// More boxes than this become one.
constexpr std::size_t most_boxes = 8;

// Adds the run [first, last) of row y to the box that ends in the row above and comes near it,
// or to a new one.
void add_run(std::vector<screen_rect>& boxes, int y, int first, int last) {
    for (screen_rect& box : boxes) {
        if (box.y + box.h != y && box.y + box.h != y + 1) continue;
        if (first >= box.x + box.w + near_columns || last + near_columns <= box.x) continue;
        const int right = std::max(box.x + box.w, last);
        box.x = std::min(box.x, first);
        box.w = right - box.x;
        box.h = y + 1 - box.y;
        return;
    }
    boxes.push_back({first, y, last - first, 1});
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
    if (boxes.size() > most_boxes) {
        screen_rect all = boxes.front();
        int right = 0, bottom = 0;
        for (const screen_rect& box : boxes) {
            all.x = std::min(all.x, box.x);
            right = std::max(right, box.x + box.w);
            bottom = std::max(bottom, box.y + box.h);
        }
        all.w = right - all.x;
        all.h = bottom - all.y;
        boxes.assign(1, all);
    }
    return boxes;
}
