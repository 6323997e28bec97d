#include "lessons/problem.h"
#include "teacher/card_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

struct point {
    double x, y;
};

// The numbers of a list such as "0,44 60,44" or "M5,30V70h4", in order.
std::vector<double> numbers_in(const std::string& text) {
    std::vector<double> numbers;
    const std::regex number(R"(-?[0-9]*\.?[0-9]+(e-?[0-9]+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stod(it->str()));
    return numbers;
}

std::string attribute(const std::string& element, const std::string& name) {
    std::smatch m;
    const std::regex pattern(" " + name + "=\"([^\"]*)\"");
    return std::regex_search(element, m, pattern) ? m[1].str() : "";
}

std::vector<std::string> elements(const std::string& svg, const std::string& tag) {
    std::vector<std::string> found;
    const std::regex pattern("<" + tag + "( [^>]*)?>" + (tag == "text" ? "(.*?)</text>" : ""));
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// Points along every line the drawing strokes, a quarter of a unit apart: paths (M, L, H, V, h,
// v, Q; an arc by its chord), polygons, rectangles and circles.
std::vector<point> stroked_points(const std::string& svg) {
    std::vector<point> points;
    const auto segment = [&](point a, point b) {
        const int n = 1 + int(std::hypot(b.x - a.x, b.y - a.y) * 4);
        for (int i = 0; i <= n; ++i)
            points.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
    };
    for (const std::string& path : elements(svg, "path")) {
        const std::string d = attribute(path, "d");
        point at{0, 0};
        const std::regex command(R"(([MLHVhvQA])([^MLHVhvQA]*))");
        for (auto it = std::sregex_iterator(d.begin(), d.end(), command);
             it != std::sregex_iterator(); ++it) {
            const char c = it->str(1)[0];
            const std::vector<double> n = numbers_in(it->str(2));
            point to = at;
            if (c == 'M' || c == 'L') to = {n[0], n[1]};
            if (c == 'H') to.x = n[0];
            if (c == 'V') to.y = n[0];
            if (c == 'h') to.x += n[0];
            if (c == 'v') to.y += n[0];
            if (c == 'A') to = {n[5], n[6]};
            if (c == 'Q') {
                to = {n[2], n[3]};
                for (int i = 0; i <= 400; ++i) {
                    const double t = i / 400.0, u = 1 - t;
                    points.push_back({u * u * at.x + 2 * u * t * n[0] + t * t * to.x,
                                      u * u * at.y + 2 * u * t * n[1] + t * t * to.y});
                }
            } else if (c != 'M') {
                segment(at, to);
            }
            at = to;
        }
    }
    for (const std::string& polygon : elements(svg, "polygon")) {
        const std::vector<double> n = numbers_in(attribute(polygon, "points"));
        for (std::size_t i = 0; i < n.size(); i += 2) {
            const std::size_t j = (i + 2) % n.size();
            segment({n[i], n[i + 1]}, {n[j], n[j + 1]});
        }
    }
    for (const std::string& rect : elements(svg, "rect")) {
        const double x = std::stod(attribute(rect, "x")), y = std::stod(attribute(rect, "y")),
                     w = std::stod(attribute(rect, "width")),
                     h = std::stod(attribute(rect, "height"));
        segment({x, y}, {x + w, y});
        segment({x + w, y}, {x + w, y + h});
        segment({x + w, y + h}, {x, y + h});
        segment({x, y + h}, {x, y});
    }
    for (const std::string& circle : elements(svg, "circle")) {
        const double x = std::stod(attribute(circle, "cx")), y = std::stod(attribute(circle, "cy")),
                     r = std::stod(attribute(circle, "r"));
        for (int i = 0; i < 100; ++i)
            points.push_back({x + r * std::cos(i * 0.0628), y + r * std::sin(i * 0.0628)});
    }
    return points;
}

struct box {
    double left, top, right, bottom;
    std::string text;
};

// Where a label's letters can reach at the drawing's 7 units a letter, from generous widths of
// the sans-serif letters it is printed in: its capitals and digits, the wide "=", the narrow
// blank and point; from the tallest capital above the base line to the lowest descender.
std::vector<box> label_boxes(const std::string& svg) {
    std::vector<box> boxes;
    for (const std::string& text : elements(svg, "text")) {
        const std::string words = std::regex_replace(text, std::regex("<[^>]*>"), "");
        double width = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const unsigned char c = words[i];
            if ((c & 0xc0) == 0x80) continue;
            width += c == ' ' || c == '.' ? 0.35 : c == '=' ? 0.85 : 0.7;
        }
        width *= 7;
        const double x = std::stod(attribute(text, "x")), y = std::stod(attribute(text, "y"));
        const std::string anchor = attribute(text, "text-anchor");
        const double left = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
        boxes.push_back({left, y - 0.76 * 7, left + width, y + 0.24 * 7, words});
    }
    return boxes;
}

} // namespace

// The hill's height, S and the locomotive's length, measured from the drawing, stand to each
// other as the numbers do, on every card.
TEST(card_drawing, draws_the_hill_s_and_the_locomotive_to_one_scale) {
    for (int variant = 0; variant <= last_variant; ++variant) {
        SCOPED_TRACE(variant);
        const problem p = variant_problem(variant);
        const std::string svg = card_drawing(p);
        const std::vector<double> hill =
            numbers_in(attribute(elements(svg, "polygon")[0], "points"));
        const double hill_height = hill[7] - hill[1];
        const std::string locomotive = elements(svg, "rect")[0];
        const double length = std::stod(attribute(locomotive, "width"));
        // The first dimension under the plain runs from the cannon to the near end.
        std::vector<double> s_line;
        for (const std::string& path : elements(svg, "path"))
            if (attribute(path, "class") == "dimension" && s_line.empty() &&
                numbers_in(attribute(path, "d"))[1] > 70)
                s_line = numbers_in(attribute(path, "d"));
        ASSERT_FALSE(s_line.empty());
        const double distance = s_line[2] - s_line[0];
        const double scale = distance / p.distance;
        EXPECT_NEAR(hill_height / p.hill, scale, 0.01);
        EXPECT_NEAR(length / target_length, scale, 0.01);
        EXPECT_NEAR(std::stod(attribute(locomotive, "x")), s_line[2], 0.01);
    }
}

// No label meets a line, an arrow or another label, and every one stays inside the drawing.
TEST(card_drawing, keeps_every_label_clear) {
    for (int variant = 0; variant <= last_variant; ++variant) {
        SCOPED_TRACE(variant);
        const std::string svg = card_drawing(variant_problem(variant));
        const std::vector<box> boxes = label_boxes(svg);
        ASSERT_EQ(boxes.size(), 8u);
        const std::vector<double> view =
            numbers_in(attribute(svg.substr(0, svg.find('>')), "viewBox"));
        const std::vector<point> lines = stroked_points(svg);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const box& b = boxes[i];
            SCOPED_TRACE(b.text);
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= view[2] && b.bottom <= view[3])
                << b.left << " " << b.top << " " << b.right << " " << b.bottom;
            // Half a unit for the line's own width and a little air.
            for (const point& q : lines)
                if (q.x > b.left - 0.5 && q.x < b.right + 0.5 && q.y > b.top - 0.5 &&
                    q.y < b.bottom + 0.5) {
                    ADD_FAILURE() << "a line at " << q.x << ", " << q.y;
                    break;
                }
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const box& o = boxes[j];
                EXPECT_TRUE(b.right < o.left || o.right < b.left || b.bottom < o.top ||
                            o.bottom < b.top)
                    << o.text;
            }
        }
    }
}
