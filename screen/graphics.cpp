#include "screen/graphics.h"

#include "screen/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int resolve(int colour) {
    return colour < 0 ? the_display().foreground : colour & 15;
}

void begin_drawing(int colour) {
    the_display().last_colour = colour;
}

// Only a pixel that changes counts as drawing: the backend shows a new frame for it, and a poll
// loop that changed nothing may sleep until a key comes.
void set_pixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return;
    display& d = the_display();
    std::uint8_t& at = d.pixels[y * screen_width + x];
    if (at == colour) return;
    at = static_cast<std::uint8_t>(colour);
    mark_changed(d, y, x, x + 1);
}

void move_pen(pixel_point p) {
    the_display().pen_x = p.x;
    the_display().pen_y = p.y;
}

void line_pixels(pixel_point a, pixel_point b, int colour) {
    const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set_pixel(a.x, a.y, colour);
        if (a == b) break;
        const int twice = 2 * error;
        if (twice >= dy) error += dy, a.x += sx;
        if (twice <= dx) error += dx, a.y += sy;
    }
}

void fill_pixels(pixel_point a, pixel_point b, int colour) {
    const int x0 = std::max(std::min(a.x, b.x), 0),
              x1 = std::min(std::max(a.x, b.x), screen_width - 1);
    const int y0 = std::max(std::min(a.y, b.y), 0),
              y1 = std::min(std::max(a.y, b.y), screen_height - 1);
    if (x0 > x1 || y0 > y1) return;
    // Row by row: a box is most of what the lessons draw and erase, pixel by pixel the most
    // costly. A row already in the colour changes nothing and so does not count as drawing.
    // A row is all in one colour when its first pixel is and each pixel equals the next.
    display& d = the_display();
    const std::size_t width = std::size_t(x1 - x0 + 1);
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* const row = &d.pixels[std::size_t(y) * screen_width + std::size_t(x0)];
        if (row[0] == colour && std::memcmp(row, row + 1, width - 1) == 0) continue;
        std::memset(row, colour, width);
        mark_changed(d, y, x0, x1 + 1);
    }
}

// Midpoint ellipse, in whole pixels; a zero half-axis degenerates into a line or a point.
void ellipse_pixels(pixel_point c, long rx, long ry, int colour) {
    auto plot4 = [&](long x, long y) {
        set_pixel(int(c.x + x), int(c.y + y), colour);
        set_pixel(int(c.x - x), int(c.y + y), colour);
        set_pixel(int(c.x + x), int(c.y - y), colour);
        set_pixel(int(c.x - x), int(c.y - y), colour);
    };
    if (rx == 0 || ry == 0) {
        for (long x = -rx; x <= rx; ++x) set_pixel(int(c.x + x), c.y, colour);
        for (long y = -ry; y <= ry; ++y) set_pixel(c.x, int(c.y + y), colour);
        return;
    }
    const long rx2 = rx * rx, ry2 = ry * ry;
    long x = 0, y = ry;
    long px = 0, py = 2 * rx2 * y;
    long p = ry2 - rx2 * ry + rx2 / 4;
    while (px < py) {
        plot4(x, y);
        ++x;
        px += 2 * ry2;
        if (p < 0) {
            p += ry2 + px;
        } else {
            --y;
            py -= 2 * rx2;
            p += ry2 + px - py;
        }
    }
    p = long(ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1.0) * (y - 1.0) - double(rx2) * ry2);
    while (y >= 0) {
        plot4(x, y);
        --y;
        py -= 2 * rx2;
        if (p > 0) {
            p += rx2 - py;
        } else {
            ++x;
            px += 2 * ry2;
            p += rx2 - py + px;
        }
    }
}

double x_scale() {
    const world_window& w = the_display().window;
    return 639.0 / (double(w.xmax) - w.xmin);
}

} // namespace

pixel_point to_pixel(world_point p) {
    const world_window& w = the_display().window;
    const double x = (double(p.x) - w.xmin) * 639.0 / (double(w.xmax) - w.xmin);
    const double y = (double(w.ymax) - p.y) * 349.0 / (double(w.ymax) - w.ymin);
    // Far-off points are pinned well outside the screen so that lines towards them keep their
    // direction on screen and the arithmetic cannot overflow.
    auto whole = [](double v) { return int(std::clamp(std::floor(v + 0.5), -1e6, 1e6)); };
    return {whole(x), whole(y)};
}

int pixel_at(pixel_point p) {
    if (p.x < 0 || p.y < 0 || p.x >= screen_width || p.y >= screen_height) return -1;
    return the_display().pixels[p.y * screen_width + p.x];
}

void set_graphics_mode() {
    display& d = the_display();
    if (d.mode_in_force) return;
    d.mode_in_force = true;
    d.pixels.fill(0);
    d.text = {};
    d.foreground = 15;
    d.cursor_row = d.cursor_column = 1;
    d.pen_x = 320;
    d.pen_y = 175;
    d.dirty = true;
    d.changed.add_all();
}

void set_world_window(float x1, float y1, float x2, float y2) {
    the_display().window = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void clear_screen() {
    display& d = the_display();
    d.pixels.fill(0);
    d.text = {};
    d.symbols = {};
    d.note.clear();
    d.cursor_row = d.cursor_column = 1;
    d.pen_x = 320;
    d.pen_y = 175;
    mark_all_changed(d);
}

void draw_line(world_point p1, world_point p2, int colour) {
    colour = resolve(colour);
    begin_drawing(colour);
    line_pixels(to_pixel(p1), to_pixel(p2), colour);
    move_pen(to_pixel(p2));
}

void draw_box(world_point p1, world_point p2, int colour) {
    colour = resolve(colour);
    begin_drawing(colour);
    const pixel_point a = to_pixel(p1), b = to_pixel(p2);
    line_pixels(a, {b.x, a.y}, colour);
    line_pixels({b.x, a.y}, b, colour);
    line_pixels(b, {a.x, b.y}, colour);
    line_pixels({a.x, b.y}, a, colour);
    move_pen(b);
}

void fill_box(world_point p1, world_point p2, int colour) {
    colour = resolve(colour);
    begin_drawing(colour);
    fill_pixels(to_pixel(p1), to_pixel(p2), colour);
    move_pen(to_pixel(p2));
}

void draw_circle(world_point centre, float radius, int colour, float aspect) {
    colour = resolve(colour);
    begin_drawing(colour);
    const long across = std::lround(double(radius) * x_scale());
    long rx = across, ry = std::lround(across * 187.0 / 256.0);
    if (aspect > 1) {
        ry = across;
        rx = std::lround(across / double(aspect));
    }
    const pixel_point c = to_pixel(centre);
    ellipse_pixels(c, std::abs(rx), std::abs(ry), colour);
    move_pen(c);
}

void flood_fill(world_point seed, int fill, int border) {
    fill = resolve(fill);
    border = resolve(border);
    const pixel_point s = to_pixel(seed);
    const int start = pixel_at(s);
    if (start < 0 || start == border) return;
    begin_drawing(fill);
    move_pen(s);
    // Four-way fill: circle outlines are only eight-way connected, and must hold the paint in.
    // It goes a run of a row at a time: the region is the pixels reached from the seed across
    // any colour but the border's, and painting them row by row costs a fraction of visiting
    // each pixel from its neighbours.
    display& d = the_display();
    std::vector<bool> seen(screen_width * screen_height);
    auto open = [&](int x, int y) {
        const std::size_t at = std::size_t(y) * screen_width + std::size_t(x);
        return d.pixels[at] != border && !seen[at];
    };
    std::vector<pixel_point> todo{s};
    while (!todo.empty()) {
        const pixel_point p = todo.back();
        todo.pop_back();
        if (!open(p.x, p.y)) continue;
        int left = p.x, right = p.x;
        while (left > 0 && open(left - 1, p.y)) --left;
        while (right < screen_width - 1 && open(right + 1, p.y)) ++right;
        for (int x = left; x <= right; ++x)
            seen[std::size_t(p.y) * screen_width + std::size_t(x)] = true;
        fill_pixels({left, p.y}, {right, p.y}, fill);
        // One seed for each run of open pixels above and below.
        for (const int y : {p.y - 1, p.y + 1}) {
            if (y < 0 || y >= screen_height) continue;
            bool in_run = false;
            for (int x = left; x <= right; ++x) {
                const bool here = open(x, y);
                if (here && !in_run) todo.push_back({x, y});
                in_run = here;
            }
        }
    }
}

void plot_point(world_point p, int colour) {
    colour = resolve(colour);
    begin_drawing(colour);
    const pixel_point at = to_pixel(p);
    set_pixel(at.x, at.y, colour);
    move_pen(at);
}

void erase_point(world_point p) {
    plot_point(p, 0);
}

void draw_pen_path(std::string_view path) {
    display& d = the_display();
    int colour = d.last_colour;
    begin_drawing(colour);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char step = char(path[i] | 0x20);
        pixel_point from{d.pen_x, d.pen_y}, to = from;
        switch (step) {
        case 'c': {
            int value = 0;
            while (i + 1 < path.size() && path[i + 1] >= '0' && path[i + 1] <= '9')
                value = value * 10 + (path[++i] - '0');
            colour = value & 15;
            d.last_colour = colour;
            continue;
        }
        case 'r':
            ++to.x;
            break;
        case 'l':
            --to.x;
            break;
        case 'd':
            ++to.y;
            break;
        case 'u':
            --to.y;
            break;
        default:
            continue;
        }
        line_pixels(from, to, colour);
        move_pen(to);
    }
}
