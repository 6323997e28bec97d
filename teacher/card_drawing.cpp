#include "teacher/card_drawing.h"

#include "teacher/answer_key.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Drawing units: 200 across the card's 83 mm, y down. The plain is at y 70 and the cannon at
// x 40; the shell comes down on the locomotive's middle at x 176, once it has moved on. The
// hill, S and the locomotive are drawn to the card's own scale.
constexpr double plain = 70, cannon_x = 40, landing_x = 176;

// Appends printf-formatted markup: one formatter for the whole drawing keeps it small in the
// page, where every instantiation of string arithmetic costs its bytes.
void add(std::string& out, const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        const std::size_t at = out.size();
        out.resize(at + std::size_t(n) + 1);
        std::vsnprintf(out.data() + at, std::size_t(n) + 1, format, again);
        out.resize(at + std::size_t(n));
    }
    va_end(again);
}

// A filled head at (x, y) for an arrow pointing along the unit vector (dx, dy), y down.
void add_arrow_head(std::string& out, double x, double y, double dx, double dy) {
    const double bx = x - 5 * dx, by = y - 5 * dy, nx = -2 * dy, ny = 2 * dx;
    add(out, "<polygon points=\"%.4g,%.4g %.4g,%.4g %.4g,%.4g\" class=\"ink\"/>", x, y, bx + nx,
        by + ny, bx - nx, by - ny);
}

// A measured length along the line at height y, with ticks up from both ends and its label
// above the line or, for `below`, under it.
void add_dimension(std::string& out, double x1, double x2, double y, const char* label,
                   const std::string& value, bool below = false) {
    add(out,
        "<path d=\"M%.4g,%.4gH%.4gM%.4g,%.4gv2M%.4g,%.4gv2\" class=\"dimension\"/><text "
        "x=\"%.4g\" y=\"%.4g\" text-anchor=\"middle\">%s = %s м</text>",
        x1, y, x2, x1, y - 2, x2, y - 2, (x1 + x2) / 2, below ? y + 7.5 : y - 3, label,
        value.c_str());
}

// The locomotive with its near end at x and its length drawn as `length`: a body as high as
// 0.4 of its length, a cab over its last third, a gap under it for the wheels.
struct locomotive_shape {
    double length;
    double bottom() const { return plain - 0.08 * length; }
    double top() const { return bottom() - 0.4 * length; }
    double cab_top() const { return top() - 0.25 * length; }
};
void add_locomotive(std::string& out, double x, const locomotive_shape& shape, const char* kind) {
    const double l = shape.length;
    add(out,
        "<rect x=\"%.4g\" y=\"%.4g\" width=\"%.4g\" height=\"%.4g\" class=\"%s\"/>"
        "<rect x=\"%.4g\" y=\"%.4g\" width=\"%.4g\" height=\"%.4g\" class=\"%s\"/>",
        x, shape.top(), l, 0.4 * l, kind, x + l * 2 / 3, shape.cab_top(), l / 3, 0.25 * l, kind);
}

} // namespace

std::string card_drawing(const problem& p) {
    // The angles are 30, 45 and 60 degrees, whose sines are roots of whole numbers over 2.
    const double sin_a = std::sqrt(p.angle / 15 - 1) / 2, cos_a = std::sqrt(1 - sin_a * sin_a);
    const std::string hill = data_number(p.hill), v0 = data_number(p.speed),
                      distance = data_number(p.distance), length = data_number(target_length);
    // One scale for the card: S and the locomotive within 80 units of the cannon, which leaves
    // room for the way to the landing, and the hill no higher than 36, which leaves room above
    // it for the shot and its labels.
    const double scale = std::min(80 / (p.distance + target_length), 36 / p.hill);
    const double hill_top = plain - p.hill * scale, near_end = cannon_x + p.distance * scale;
    const locomotive_shape loco{target_length * scale};
    // The hill's face stands 5 m ahead of the cannon, as in the lesson.
    const double face = cannon_x + 5 * scale;
    std::string svg;
    add(svg,
        "<svg class=\"scene\" viewBox=\"0 0 200 90\" role=\"img\" aria-label=\"Рисунок: холм "
        "высотой H = %s м, пушка стреляет со скоростью V0 = %s м/с под углом %d°, тепловоз "
        "длиной L = %s м в S = %s м от пушки уезжает со скоростью V, снаряд падает на его "
        "середину.\">",
        hill.c_str(), v0.c_str(), p.angle, length.c_str(), distance.c_str());
    // The hill with its height measured inside it, the plain, and the cannon.
    add(svg,
        "<polygon points=\"0,%.4g %.4g,%.4g %.4g,70 0,70\" class=\"hill\"/>"
        "<path d=\"M%.4g,70H200\"/><path d=\"M5,%.4gV70M3,%.4gh4M3,70h4\" "
        "class=\"dimension\"/><text x=\"9\" y=\"%.4g\">H = %s м</text>"
        "<circle cx=\"%g\" cy=\"%.4g\" r=\"3\" class=\"ink\"/>",
        hill_top, face, hill_top, face, face, hill_top, hill_top, (hill_top + plain) / 2 + 2.5,
        hill.c_str(), cannon_x, hill_top);
    // The shot at its true angle, with V0 above and left of the arrow's tip, where the path,
    // which leaves along the arrow and bends down from it, never comes, and no nearer the edge
    // than its own width; α on the hill's top beyond the arrow's tip, under the path.
    const double tip_x = cannon_x + 18 * cos_a, tip_y = hill_top - 18 * sin_a;
    add(svg,
        "<path d=\"M%g,%.4gL%.4g,%.4g\"/><path d=\"M%g,%.4gA9,9 0 0 0 %.4g,%.4g\"/>"
        "<text x=\"%.4g\" y=\"%.4g\" text-anchor=\"end\">V<tspan dy=\"1.5\" "
        "font-size=\"5\">0</tspan><tspan dy=\"-1.5\"> = %s м/с</tspan></text>"
        "<text x=\"%.4g\" y=\"%.4g\">α = %d°</text>",
        cannon_x, hill_top, tip_x, tip_y, cannon_x + 9, hill_top, cannon_x + 9 * cos_a,
        hill_top - 9 * sin_a, std::max(tip_x - 4, 48.0), tip_y - 3, v0.c_str(), tip_x + 4,
        hill_top - 2.5, p.angle);
    add_arrow_head(svg, tip_x, tip_y, cos_a, -sin_a);
    // The shell's path: it leaves along the barrel, peaks at y 22 or lower, and comes down on
    // the locomotive's middle. Its control point lies on the barrel's line, short of the
    // landing, so that the path only ever goes forward.
    const double start = hill_top, end = loco.top(), peak = 22;
    double control_y = peak - std::sqrt((start - peak) * (end - peak));
    double control_x = cannon_x + (start - control_y) * cos_a / sin_a;
    if (control_x > landing_x - 10) {
        control_x = landing_x - 10;
        control_y = start - (control_x - cannon_x) * sin_a / cos_a;
    }
    add(svg, "<path d=\"M%g,%.4gQ%.4g,%.4g %g,%.4g\" class=\"path\"/>", cannon_x, start, control_x,
        control_y, landing_x, end);
    // The locomotive at the start, and where it is when the shell lands, its middle marked;
    // its motion between them; under the plain S from the cannon to its near end and then its
    // length, their labels on either side of the line so that neither meets the other.
    const double far_end = near_end + loco.length, ghost = landing_x - loco.length / 2;
    add_locomotive(svg, near_end, loco, "loco");
    add_locomotive(svg, ghost, loco, "ghost");
    const double motion_y = (loco.top() + loco.bottom()) / 2;
    add(svg,
        "<path d=\"M%g,%.4gV%.4g\"/><text x=\"%g\" y=\"%g\" text-anchor=\"middle\">середина"
        "</text><path d=\"M%.4g,%.4gH%.4g\"/><text x=\"%.4g\" y=\"%.4g\">V = ?</text><path "
        "d=\"M%g,70V80M%.4g,%.4gV80M%.4g,%.4gV80\" class=\"guide\"/>",
        landing_x, end, loco.bottom(), landing_x, plain + 8, far_end + 3, motion_y, ghost - 4,
        far_end + 4, motion_y - 3, cannon_x, near_end, loco.bottom(), far_end, loco.bottom());
    add_arrow_head(svg, ghost - 4, motion_y, 1, 0);
    add_dimension(svg, cannon_x, near_end, 80, "S", distance);
    add_dimension(svg, near_end, far_end, 80, "L", length, true);
    // g, pointing down.
    svg += "<path d=\"M192,4V18\"/><text x=\"187\" y=\"14\" text-anchor=\"end\">g = 10 "
           "м/с²</text>";
    add_arrow_head(svg, 192, 20, 0, 1);
    return svg + "</svg>";
}
