#include "teacher/card_drawing.h"

#include "teacher/answer_key.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

// Drawing units: 200 across the card's 83 mm. The hill's top is at y 44, the plain at y 70.
constexpr double cannon_x = 34, hill_top = 44, plain = 70, hill_edge = 60;
constexpr double near_end = 100, far_end = 124, loco_top = 58, loco_bottom = 68;
// Where the shell comes down: on the top of the locomotive's middle, once it has moved on.
constexpr double landing_middle = 170, half_length = (far_end - near_end) / 2;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

std::string point(double x, double y) {
    return number(x) + "," + number(y);
}

std::string line(double x1, double y1, double x2, double y2, const char* extra = "") {
    return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
           "\" y2=\"" + number(y2) + "\"" + extra + "/>";
}

// A filled head at (x, y) for an arrow pointing along the angle (radians, y down).
std::string arrow_head(double x, double y, double angle) {
    const double back = 5, side = 2;
    const double bx = x - back * std::cos(angle), by = y - back * std::sin(angle);
    const double nx = -std::sin(angle) * side, ny = std::cos(angle) * side;
    return "<polygon points=\"" + point(x, y) + " " + point(bx + nx, by + ny) + " " +
           point(bx - nx, by - ny) + "\" class=\"ink\"/>";
}

std::string text(double x, double y, const std::string& s, const char* anchor = "start") {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\">" +
           s + "</text>";
}

// A measured length along the line at height y, with ticks at both ends and its label above.
std::string dimension(double x1, double x2, double y, const std::string& label) {
    return line(x1, y, x2, y) + line(x1, y - 2, x1, y + 2) + line(x2, y - 2, x2, y + 2) +
           text((x1 + x2) / 2, y - 3, label, "middle");
}

// The locomotive with its near end at x, in solid lines or dashed.
std::string locomotive(double x, const char* extra) {
    const std::string e = extra;
    return "<rect x=\"" + number(x) + "\" y=\"" + number(loco_top) + "\" width=\"" +
           number(far_end - near_end) + "\" height=\"" + number(loco_bottom - loco_top) + "\"" + e +
           "/>" + "<rect x=\"" + number(x + 16) + "\" y=\"52\" width=\"8\" height=\"6\"" + e + "/>";
}

} // namespace

std::string card_drawing(const problem& p) {
    const double alpha = p.angle * std::numbers::pi / 180;
    const std::string v0 = data_number(p.speed), angle = std::to_string(p.angle);
    std::string svg = "<svg class=\"scene\" viewBox=\"0 0 200 86\" role=\"img\" "
                      "aria-label=\"Рисунок: холм высотой H = " +
                      data_number(p.hill) + " м, пушка стреляет со скоростью V0 = " + v0 +
                      " м/с под углом " + angle +
                      "°, тепловоз длиной L = " + data_number(target_length) +
                      " м в S = " + data_number(p.distance) +
                      " м от пушки уезжает со скоростью V, снаряд падает на его середину.\">";
    // The hill with its H, and the plain.
    svg += "<polygon points=\"0,44 60,44 60,70 0,70\" class=\"hill\"/>";
    svg += line(hill_edge, plain, 200, plain);
    svg += text(4, 62, "H = " + data_number(p.hill) + " м");
    // The cannon, its shot at the true angle with V0, and α.
    const double tip_x = cannon_x + 18 * std::cos(alpha), tip_y = hill_top - 18 * std::sin(alpha);
    svg += "<circle cx=\"34\" cy=\"44\" r=\"3\" class=\"ink\"/>";
    svg += line(cannon_x, hill_top, tip_x, tip_y) + arrow_head(tip_x, tip_y, -alpha);
    svg += "<path d=\"M" + point(cannon_x + 9, hill_top) + " A9,9 0 0 0 " +
           point(cannon_x + 9 * std::cos(alpha), hill_top - 9 * std::sin(alpha)) +
           "\" class=\"line\"/>";
    // V0 above and left of the arrow's tip, where the path, which leaves along the arrow and
    // bends down from it, never comes, and no nearer the edge than its own width; α right of
    // its arc, under the arrow.
    svg += text(std::max(tip_x - 4, 42.0), tip_y - 3,
                "V<tspan dy=\"1.5\" font-size=\"5\">0</tspan><tspan dy=\"-1.5\"> = " + v0 +
                    " м/с</tspan>",
                "end");
    svg += text(cannon_x + 11, hill_top - 1, "α = " + angle + "°");
    // The shell's path: it leaves along the barrel, peaks near the top and comes down on the
    // locomotive's middle.
    const double control_y = -24;
    const double control_x = cannon_x + (hill_top - control_y) / std::tan(alpha);
    svg += "<path d=\"M" + point(cannon_x, hill_top) + " Q" + point(control_x, control_y) + " " +
           point(landing_middle, loco_top) + "\" class=\"path\"/>";
    // The locomotive at the start, and where it is when the shell lands, its middle marked.
    svg += locomotive(near_end, " class=\"loco\"");
    svg += locomotive(landing_middle - half_length, " class=\"ghost\"");
    svg += line(landing_middle, loco_top, landing_middle, loco_bottom, " class=\"mark\"");
    svg += text(landing_middle, 78, "середина", "middle");
    svg += line(128, 63, 146, 63) + arrow_head(146, 63, 0) + text(128, 56, "V = ?");
    // S from the cannon to the near end, and L.
    svg += line(cannon_x, plain, cannon_x, 82, " class=\"guide\"") +
           line(near_end, loco_bottom, near_end, 82, " class=\"guide\"");
    svg += dimension(cannon_x, near_end, 80, "S = " + data_number(p.distance) + " м");
    svg += dimension(near_end, far_end, 49, "L = " + data_number(target_length) + " м");
    // g, pointing down.
    svg += line(192, 4, 192, 18) + arrow_head(192, 20, std::numbers::pi / 2);
    svg += text(187, 14, "g = 10 м/с²", "end");
    return svg + "</svg>";
}
