/*
 * Builds one printable HTML page as a single string: sheets of up to four problem cards, then the
 * answer key on sheets of its own. Both public functions go through page, where a class code of 0
 * means the range holds variant numbers and any other code means it holds pupil numbers, which
 * class_variant turns into variants. Card and key rows are made separately from the same number,
 * so both must use that mapping. Ranges are inclusive, and one whose first number exceeds its last
 * gives a page with neither cards nor key.
 */
#include "teacher/cards.h"

#include "lessons/class_variants.h"
#include "lessons/class_work.h"
#include "teacher/answer_key.h"
#include "teacher/card_drawing.h"

#include <algorithm>

namespace {

// Four cards of 105 by 148.5 mm fill an A4 sheet exactly; the dashed borders on the odd cards and
// on the first two are the cut lines. A sheet hides its overflow, so text that grows too long is
// cut off instead of moving to another page. The scene's 83 by 37.35 mm keeps the drawing's 200 by
// 90 proportion (83 * 90 / 200 = 37.35); change both sizes together.
const char* const page_style = R"(@page { size: A4; margin: 0; }
* { box-sizing: border-box; }
html, body { margin: 0; padding: 0; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: #000;
  background: #fff; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.sheet { width: 210mm; height: 297mm; overflow: hidden; break-after: page; }
.sheet:last-child { break-after: auto; }
.cards { display: grid; grid-template-columns: 105mm 105mm; grid-template-rows: 148.5mm 148.5mm; }
.card { padding: 11mm; display: flex; flex-direction: column; }
.card:nth-child(odd) { border-right: 0.3mm dashed #777; }
.card:nth-child(-n+2) { border-bottom: 0.3mm dashed #777; }
.card h2 { font-size: 12pt; margin: 0 0 3mm; display: flex; justify-content: space-between; }
.card h2 .lesson { font-weight: normal; color: #444; }
.card p { font-size: 10pt; line-height: 1.3; margin: 0 0 2.5mm; }
.quantity, th { white-space: nowrap; }
.card .given { padding-left: 4mm; }
.card .blanks { margin-top: auto; font-size: 10pt; line-height: 2; }
.scene { width: 83mm; height: 37.35mm; flex: none; margin: 0 0 2.5mm; font-size: 7px; }
.scene line, .scene path, .scene rect, .scene polygon { stroke: #000; stroke-width: 0.6; fill: none; }
.scene .ink { fill: #000; stroke: none; }
.scene .hill { fill: #ddd; }
.scene .loco { fill: #bbb; }
.scene .ghost, .scene .path, .scene .guide { stroke-dasharray: 2 1.5; }
.scene .guide { stroke: #777; stroke-width: 0.4; }
.scene .dimension { stroke-width: 0.4; }
.scene text { fill: #000; }
.key { padding: 15mm; }
.key h1 { font-size: 15pt; margin: 0 0 2mm; }
.key p { font-size: 10pt; margin: 0 0 5mm; }
table { border-collapse: collapse; font-size: 9pt; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
th, td { border: 0.2mm solid #000; padding: 1mm 1.6mm; text-align: right; }
th { font-weight: bold; background: #eee; }
@media screen {
  body { background: #888; }
  .sheet { background: #fff; margin: 8mm auto; box-shadow: 0 0 3mm #444; }
}
)";

// A card: its heading @1 (the variant, or a class's pupil and variant), then V0, α, H, S and
// the locomotive's length; its drawing goes between the data and the question.
const char* const card_head = R"(<section class="card" aria-label="@1">
<h2><span>@1</span><span class="lesson">Баллистика</span></h2>
<p>ПУШКА, НАХОДЯЩАЯСЯ НА ВОЗВЫШЕНИИ, СТРЕЛЯЕТ ПО ТЕПЛОВОЗУ, ДВИЖУЩЕМУСЯ ПО РАВНИНЕ ОТ ПУШКИ.</p>
<p class="given">ДАНО: СКОРОСТЬ СНАРЯДА <span class="quantity">V<sub>0</sub> = @2 м/с</span>, УГОЛ <span class="quantity">α = @3°</span>, ВЫСОТА ХОЛМА <span class="quantity">H = @4 м</span>, РАССТОЯНИЕ <span class="quantity">S = @5 м</span>, ДЛИНА ТЕПЛОВОЗА <span class="quantity">L = @6 м</span>.</p>
)";
// Joined on as it stands, without passing through filled, so an @ with a digit here would be
// printed literally.
const char* const card_tail =
    R"(<p>Определить скорость <span class="quantity">V</span> движения мишени, чтобы в неё попали: снаряд должен упасть на середину тепловоза. <span class="quantity">g = 10 м/с²</span>.</p>
<div class="blanks">Фамилия, имя: ______________________<br>Ответ: V = __________ м/с</div>
</section>
)";

// The key's first sheet, its title @1 (of variants, or of a class's pupils), around its first
// rows; the rows that do not fit there go on sheets of their own, each with the table's heading
// again, which for a class begins with the pupils' numbers (@3).
const char* const key_head = R"(<h1>@1</h1>
<p>Ответ — как на экране решения; перед ним то, что ученик находит по пути к нему: h — наибольшая высота снаряда над равниной, t — время полёта, путь середины тепловоза за это время. «Попадание от … до …» — наименьшая и наибольшая скорость мишени, которую можно набрать в уроке (до 0,001 м/с; от 10 м/с — до 0,01 м/с: в поле пять знаков) и которую пробный выстрел засчитывает как попадание.</p>
)";
// The order of these headings must match the order of the cells in key_row. Its three values are
// finished HTML, so it is filled with markup set.
const char* const key_table = R"(<section class="sheet key">
@1<table>
<thead><tr>@3<th>Вариант</th><th>H, м</th><th>V₀, м/с</th><th>α, °</th><th>S, м</th><th>h, м</th><th>t, с</th><th>Путь<br>середины,<br>м</th><th>Ответ,<br>м/с</th><th>Попадание<br>от, м/с<br>(ввод<br>до 0,001)</th><th>до, м/с<br>(ввод<br>до 0,001)</th></tr></thead>
<tbody>
@2</tbody>
</table>
</section>
)";

// Each sheet of the key is a page of its own with its own margins, whatever the browser's: the
// first holds the heading and its note besides.
constexpr int rows_on_first_sheet = 33, rows_on_later_sheets = 40;

// The template with each @N replaced by the Nth value, escaped unless it is markup made here.
std::string filled(std::string_view text, const std::string (&values)[8], bool markup = false) {
    std::string out;
    // A single pass over the template: inserted values are not scanned again, so an @2 inside a
    // value stays text. @3 takes values[2], and the index moves past the digit. Values the caller
    // leaves out are empty strings, and an @ without a digit from 1 to 8 after it is copied
    // unchanged.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '@' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '8') {
            const std::string& value = values[text[++at] - '1'];
            out += markup ? value : html_escaped(value);
        } else {
            out += text[at];
        }
    }
    return out;
}

// The heading lands both in an attribute and in the title, which is why quotes have to be escaped
// too. The drawing is added after filling, since escaping would turn its SVG into visible text.
std::string card(const problem& p, const std::string& heading) {
    return filled(card_head,
                  {heading, data_number(p.speed), std::to_string(p.angle), data_number(p.hill),
                   data_number(p.distance), data_number(target_length)}) +
           card_drawing(p) + card_tail;
}

// A variant's row of the key, after the pupil's number for a class.
std::string key_row(int number, int class_code) {
    const int variant = class_code ? class_variant(class_code, number) : number;
    const answer_key_row row = make_answer_key_row(variant);
    const problem& p = row.data;
    std::string cells = class_code ? "<tr><td>" + std::to_string(number) + "</td>" : "<tr>";
    // One cell per column of key_table, in the same order. A dash stands in where the row has no
    // lowest or highest hit.
    for (const std::string& cell :
         {std::to_string(variant), data_number(p.hill), data_number(p.speed),
          std::to_string(p.angle), data_number(p.distance), hundredths_text(row.peak_height),
          hundredths_text(row.flight_time), hundredths_text(row.middle_path),
          speed_text(row.answer), row.lowest_hit ? entry_text(*row.lowest_hit) : "—",
          row.highest_hit ? entry_text(*row.highest_hit) : "—"})
        cells += "<td>" + html_escaped(cell) + "</td>";
    return cells + "</tr>\n";
}

// The key of variants, or of a class's pupils by their numbers.
std::string key_sheets(variant_range range, int class_code) {
    const std::string ends = std::to_string(range.first) + "–" + std::to_string(range.last);
    const std::string title =
        class_code ? "Баллистика: ответы класса " + std::to_string(class_code) + ", № " + ends
                   : "Баллистика: ответы к вариантам " + ends;
    std::string sheets;
    int first = range.first;
    // The row limit changes after the first pass, because only the first sheet gives room to the
    // title and note. Numbers 1 to 99 make three sheets: 1–33, 34–73 and 74–99.
    for (int rows = rows_on_first_sheet; first <= range.last; rows = rows_on_later_sheets) {
        const int last = std::min(range.last, first + rows - 1);
        // The title is escaped here, once; the result then goes into key_table as markup, where
        // escaping it again would show its tags as text.
        const std::string head = first == range.first ? filled(key_head, {title}) : "";
        std::string table_rows;
        for (int n = first; n <= last; ++n) table_rows += key_row(n, class_code);
        sheets += filled(key_table, {head, table_rows, class_code ? "<th>№</th>" : ""}, true);
        first = last + 1;
    }
    return sheets;
}

} // namespace

// Each character is replaced in one pass, so the ampersand of an entity just written is not
// escaped again: a<b & c becomes a&lt;b &amp; c. Working by bytes leaves Cyrillic intact, because
// the bytes of a multibyte UTF-8 character never equal any of these ASCII signs.
std::string html_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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

namespace {

// The cards of variants, or of a class's pupils by their numbers.
std::string page(variant_range range, int class_code) {
    std::string html = "<!doctype html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    const std::string ends = std::to_string(range.first) + "–" + std::to_string(range.last);
    html += "<title>" +
            html_escaped(class_code ? "Баллистика: карточки класса " + std::to_string(class_code) +
                                          ", № " + ends
                                    : "Баллистика: карточки вариантов " + ends) +
            "</title>\n";
    // The explicit std::string is needed because two character pointers cannot be added. The style
    // goes in unescaped: browsers do not decode entities inside a style element, so the quoted
    // font names would break.
    html += std::string("<style>\n") + page_style + "</style>\n</head>\n<body>\n<main>\n";
    // Steps by a whole sheet: the range 1 to 6 gives one sheet with cards 1–4 and another with 5
    // and 6, its other places blank.
    for (int first = range.first; first <= range.last; first += 4) {
        html += "<section class=\"sheet cards\">\n";
        for (int n = first; n <= range.last && n < first + 4; ++n) {
            html += class_code ? card(variant_problem(class_variant(class_code, n)),
                                      pupil_caption(class_code, n))
                               : card(variant_problem(n), "Вариант " + std::to_string(n));
        }
        html += "</section>\n";
    }
    return html + key_sheets(range, class_code) + "</main>\n</body>\n</html>\n";
}

} // namespace

std::string cards_page(variant_range range) {
    return page(range, 0);
}

// The code must not be 0 here, or page would treat the pupils' numbers as variants.
std::string class_cards_page(int class_code, variant_range pupils) {
    return page(pupils, class_code);
}
