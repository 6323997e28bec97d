/*
 * Cuts down what a backend has to copy or send after a drawing step. Each function walks the rows
 * from `top` to `bottom` and passes over those with an empty span. A caller can keep a copy
 * current with the copying function, narrow the changes against what is displayed, and turn the
 * rest into rectangles.
 */
#include "platform/changed_bands.h"

#include <algorithm>
#include <cstring>

std::vector<screen_rect> changed_bands(const changed_rows& changed) {
    std::vector<screen_rect> bands;
    for (int y = changed.top; y < changed.bottom; ++y) {
        const changed_rows::span& s = changed.rows[std::size_t(y)];
        if (s.first >= s.last) continue;
        screen_rect* band = bands.empty() ? nullptr : &bands.back();
        if (band && band->y + band->h == y) {
            // The right edge is taken before `x` moves, as the width counts from the old `x`:
            // columns [5, 9) joined by [3, 7) give x 3, w 6.
            const int right = std::max(band->x + band->w, int(s.last));
            band->x = std::min(band->x, int(s.first));
            band->w = right - band->x;
            ++band->h;
        } else {
            bands.push_back({s.first, y, s.last - s.first, 1});
        }
    }
    constexpr std::size_t most_bands = 8;
    if (bands.size() > most_bands) {
        // Bands run from top to bottom, so the first and last give the box its height; only the
        // sides need a search.
        screen_rect all = bands.front();
        int right = 0;
        for (const screen_rect& band : bands) {
            all.x = std::min(all.x, band.x);
            right = std::max(right, band.x + band.w);
        }
        all.w = right - all.x;
        all.h = bands.back().y + bands.back().h - all.y;
        bands.assign(1, all);
    }
    return bands;
}

void copy_changes(const framebuffer& picture, framebuffer& copy, const changed_rows& changed) {
    for (int y = changed.top; y < changed.bottom; ++y) {
        const changed_rows::span& s = changed.rows[std::size_t(y)];
        if (s.first >= s.last) continue;
        const std::size_t at = std::size_t(y) * screen_width + std::size_t(s.first);
        std::memcpy(&copy[at], &picture[at], std::size_t(s.last - s.first));
    }
}

void still_differing(const framebuffer& picture, framebuffer& shown, const changed_rows& changed,
                     changed_rows& differing) {
    // `differing` must not be the same object as `changed`, or this would empty the rows about to
    // be walked.
    differing.clear();
    for (int y = changed.top; y < changed.bottom; ++y) {
        const changed_rows::span& s = changed.rows[std::size_t(y)];
        const std::uint8_t* a = &picture[std::size_t(y) * screen_width];
        std::uint8_t* b = &shown[std::size_t(y) * screen_width];
        // Only the ends are trimmed: if [10, 20) differs at 12 and 15 alone, [12, 16) remains,
        // equal pixels between included.
        int first = s.first, last = s.last;
        while (first < last && a[first] == b[first]) ++first;
        while (last > first && a[last - 1] == b[last - 1]) --last;
        if (first >= last) continue;
        std::memcpy(b + first, a + first, std::size_t(last - first));
        differing.add(y, first, last);
    }
}
