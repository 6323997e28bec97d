/*
 * Builds one self-contained HTML page for printing: sheets of up to four task cards, then the
 * table of answers. cards_page walks the range, both ends included, and key_sheet walks the same
 * range again, so each card has its row. Both ask for their data by variant number and keep
 * nothing between calls. The wording and numbers go through html_escaped, while tags, the
 * stylesheet and the quantity names go in as they are.
 */
#include "program/cards.h"

#include "program/answer_key.h"

namespace {

// Two columns of 105 mm and two rows of 148.5 mm fill the 210 by 297 mm sheet exactly, so these
// sizes change together. The dashed borders run between the cards: odd ones are the left column,
// the first two the top row. The .key rules must stay below .sheet, whose fixed height and hidden
// overflow they undo so that a long table runs on over further pages.
const char* const page_style = R"(@page { size: A4; margin: 0; }
* { box-sizing: border-box; }
html, body { margin: 0; padding: 0; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: #000;
  background: #fff; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.sheet { width: 210mm; height: 297mm; overflow: hidden; break-after: page; }
.sheet:last-child { break-after: auto; }
.cards { display: grid; grid-template-columns: 105mm 105mm; grid-template-rows: 148.5mm 148.5mm; }
.card { padding: 11mm 10mm 8mm; display: flex; flex-direction: column; }
.card:nth-child(odd) { border-right: 0.3mm dashed #777; }
.card:nth-child(-n+2) { border-bottom: 0.3mm dashed #777; }
.card h2 { font-size: 13pt; margin: 0 0 5mm; display: flex; justify-content: space-between; }
.card h2 .lesson { font-weight: normal; color: #444; }
.card p { font-size: 12pt; line-height: 1.5; margin: 0 0 3.5mm; }
.quantity, th { white-space: nowrap; }
.card .given { padding-left: 4mm; }
.card .blanks { margin-top: auto; font-size: 10.5pt; line-height: 2.4; }
.key { padding: 15mm 18mm; height: auto; min-height: 297mm; overflow: visible; }
.key h1 { font-size: 15pt; margin: 0 0 2mm; }
.key p { font-size: 10pt; margin: 0 0 5mm; }
table { border-collapse: collapse; font-size: 10pt; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
th, td { border: 0.2mm solid #000; padding: 1.2mm 3mm; text-align: right; }
th { font-weight: bold; background: #eee; }
@media screen {
  body { background: #888; }
  .sheet { background: #fff; margin: 8mm auto; box-shadow: 0 0 3mm #444; }
}
)";

// The tag goes in as given but the text is escaped, so a text with a subscript or a line break in
// it cannot be made here; card joins those by hand.
std::string element(const char* tag, std::string_view text) {
    return std::string("<") + tag + ">" + html_escaped(text) + "</" + tag + ">";
}

// The words of the full statement screen, with the variant's numbers after its letters.
std::string card(const problem& p) {
    const std::string number = std::to_string(p.variant);
    std::string html =
        "<section class=\"card\" aria-label=\"" + html_escaped("Вариант " + number) + "\">\n";
    html += "<h2><span>" + html_escaped("Вариант " + number) + "</span><span class=\"lesson\">" +
            html_escaped("Баллистика") + "</span></h2>\n";
    html += element("p", "ПУШКА, НАХОДЯЩАЯСЯ НА ВОЗВЫШЕНИИ, СТРЕЛЯЕТ ПО ТЕПЛОВОЗУ, ДВИЖУЩЕМУСЯ ПО "
                         "РАВНИНЕ ОТ ПУШКИ.") +
            "\n";
    // A quantity and its unit stay on one line.
    auto given = [](const std::string& name, const std::string& value) {
        // The name is not escaped, because V₀ brings its own subscript tag, so a name must already
        // be valid HTML.
        return "<span class=\"quantity\">" + name + html_escaped(" = " + value) + "</span>";
    };
    html += "<p class=\"given\">" + html_escaped("ДАНО: СКОРОСТЬ СНАРЯДА ") +
            given("V<sub>0</sub>", data_number(p.speed) + " м/с") + html_escaped(", УГОЛ ") +
            given("α", std::to_string(p.angle) + "°") + html_escaped(", ВЫСОТА ХОЛМА ") +
            given("H", data_number(p.hill) + " м") + html_escaped(", РАССТОЯНИЕ ") +
            given("S", data_number(p.distance) + " м") + ".</p>\n";
    html += element("p", "Определить скорость движения мишени, чтобы в неё попали.") + "\n";
    html += element("p", "g = 10 м/с².") + "\n";
    html += "<div class=\"blanks\">" + html_escaped("Фамилия, имя: ______________________") +
            "<br>" + html_escaped("Ответ: V = __________ м/с") + "</div>\n";
    return html + "</section>\n";
}

std::string key_sheet(variant_range range) {
    std::string html = "<section class=\"sheet key\">\n";
    html += element("h1", "Баллистика: ответы к вариантам " + std::to_string(range.first) + "–" +
                              std::to_string(range.last)) +
            "\n";
    html += element("p", "Ответ — как на экране решения. «Попадание от … до …» — скорости мишени, "
                         "набранные с точностью до 0,01 м/с, которые пробный выстрел урока "
                         "засчитывает как попадание.") +
            "\n";
    html += "<table>\n<thead><tr>";
    for (const char* heading :
         {"Вариант", "H, м", "V₀, м/с", "α", "S, м", "Ответ, м/с", "Попадание от, м/с", "до, м/с"})
        html += element("th", heading);
    html += "</tr></thead>\n<tbody>\n";
    for (int v = range.first; v <= range.last; ++v) {
        const answer_key_row row = make_answer_key_row(v);
        const problem& p = row.data;
        html += "<tr>";
        // The cells follow the order of the headings above, so a new column goes into both lists.
        // A missing hit bound becomes a dash, which keeps the row at eight cells.
        for (const std::string& cell :
             {std::to_string(v), data_number(p.hill), data_number(p.speed),
              std::to_string(p.angle) + "°", data_number(p.distance), speed_text(row.answer),
              row.lowest_hit ? speed_text(*row.lowest_hit) : "—",
              row.highest_hit ? speed_text(*row.highest_hit) : "—"})
            html += element("td", cell);
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n</section>\n";
}

} // namespace

std::string html_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going by bytes leaves Cyrillic whole: in UTF-8 the bytes of such letters are all above 127
    // and match no case. The input is read once, so the ampersand of an entity just added is not
    // escaped again. Quotes are replaced as well, since card puts the result in an attribute.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string cards_page(variant_range range) {
    const std::string title = "Баллистика: карточки вариантов " + std::to_string(range.first) +
                              "–" + std::to_string(range.last);
    std::string html = "<!doctype html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += element("title", title) + "\n<style>\n" + page_style + "</style>\n</head>\n<body>\n";
    // Each pass fills one sheet: variants 1 to 6 make a sheet of 1 to 4 and one of 5 and 6, where
    // the range's end stops the inner loop early.
    for (int first = range.first; first <= range.last; first += 4) {
        html += "<section class=\"sheet cards\">\n";
        for (int v = first; v <= range.last && v < first + 4; ++v) html += card(variant_problem(v));
        html += "</section>\n";
    }
    return html + key_sheet(range) + "</body>\n</html>\n";
}
