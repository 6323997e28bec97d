#include "teacher/card_drawing.h"

#include "teacher/answer_key.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Drawing units: 200 across the card's 83 mm. The hill's top is at y 44, the plain at y 70; the
// cannon stands at x 34, the locomotive starts from x 100 to 124 and the shell comes down on
// its top's middle at x 170, once it has moved on.
constexpr double cannon_x = 34, hill_top = 44;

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

// A measured length along the line at height y, with ticks at both ends and its label above.
void add_dimension(std::string& out, double x1, double x2, double y, const char* label,
                   const std::string& value) {
    add(out,
        "<path d=\"M%g,%gH%gM%g,%gv4M%g,%gv4\"/><text x=\"%g\" y=\"%g\" "
        "text-anchor=\"middle\">%s = %s м</text>",
        x1, y, x2, x1, y - 2, x2, y - 2, (x1 + x2) / 2, y - 3, label, value.c_str());
}

// The locomotive with its near end at x: its body and its cab.
void add_locomotive(std::string& out, double x, const char* kind) {
    add(out,
        "<rect x=\"%g\" y=\"58\" width=\"24\" height=\"10\" class=\"%s\"/>"
        "<rect x=\"%g\" y=\"52\" width=\"8\" height=\"6\" class=\"%s\"/>",
        x, kind, x + 16, kind);
}

} // namespace

std::string card_drawing(const problem& p) {
    // The angles are 30, 45 and 60 degrees, whose sines are roots of whole numbers over 2.
    const double sin_a = std::sqrt(p.angle / 15 - 1) / 2, cos_a = std::sqrt(1 - sin_a * sin_a);
    const std::string hill = data_number(p.hill), v0 = data_number(p.speed),
                      distance = data_number(p.distance), length = data_number(target_length);
    std::string svg;
    add(svg,
        "<svg class=\"scene\" viewBox=\"0 0 200 86\" role=\"img\" aria-label=\"Рисунок: холм "
        "высотой H = %s м, пушка стреляет со скоростью V0 = %s м/с под углом %d°, тепловоз "
        "длиной L = %s м в S = %s м от пушки уезжает со скоростью V, снаряд падает на его "
        "середину.\">",
        hill.c_str(), v0.c_str(), p.angle, length.c_str(), distance.c_str());
    // The hill with its H, the plain, and the cannon.
    add(svg,
        "<polygon points=\"0,44 60,44 60,70 0,70\" class=\"hill\"/><path d=\"M60,70H200\"/>"
        "<text x=\"4\" y=\"62\">H = %s м</text><circle cx=\"34\" cy=\"44\" r=\"3\" "
        "class=\"ink\"/>",
        hill.c_str());
    // The shot at its true angle, with V0 above and left of the arrow's tip, where the path,
    // which leaves along the arrow and bends down from it, never comes, and no nearer the edge
    // than its own width; α right of its arc, under the arrow.
    const double tip_x = cannon_x + 18 * cos_a, tip_y = hill_top - 18 * sin_a;
    add(svg,
        "<path d=\"M34,44L%.4g,%.4g\"/><path d=\"M43,44A9,9 0 0 0 %.4g,%.4g\"/>"
        "<text x=\"%.4g\" y=\"%.4g\" text-anchor=\"end\">V<tspan dy=\"1.5\" "
        "font-size=\"5\">0</tspan><tspan dy=\"-1.5\"> = %s м/с</tspan></text>"
        "<text x=\"45\" y=\"43\">α = %d°</text>",
        tip_x, tip_y, cannon_x + 9 * cos_a, hill_top - 9 * sin_a, std::max(tip_x - 4, 42.0),
        tip_y - 3, v0.c_str(), p.angle);
    add_arrow_head(svg, tip_x, tip_y, cos_a, -sin_a);
    // The shell's path: it leaves along the barrel, peaks near the top and comes down on the
    // locomotive's middle.
    const double control_y = -24, control_x = cannon_x + (hill_top - control_y) * cos_a / sin_a;
    add(svg, "<path d=\"M34,44Q%.4g,%.4g 170,58\" class=\"path\"/>", control_x, control_y);
    // The locomotive at the start, and where it is when the shell lands, its middle marked;
    // its motion; S from the cannon to its near end, and its length.
    add_locomotive(svg, 100, "loco");
    add_locomotive(svg, 158, "ghost");
    svg += "<path d=\"M170,58V68\"/><text x=\"170\" y=\"78\" text-anchor=\"middle\">середина"
           "</text><path d=\"M128,63H146\"/><text x=\"128\" y=\"56\">V = ?</text>"
           "<path d=\"M34,70V82M100,68V82\" class=\"guide\"/>";
    add_arrow_head(svg, 146, 63, 1, 0);
    add_dimension(svg, cannon_x, 100, 80, "S", distance);
    add_dimension(svg, 100, 124, 49, "L", length);
    // g, pointing down.
    svg += "<path d=\"M192,4V18\"/><text x=\"187\" y=\"14\" text-anchor=\"end\">g = 10 "
           "м/с²</text>";
    add_arrow_head(svg, 192, 20, 0, 1);
    return svg + "</svg>";
}
