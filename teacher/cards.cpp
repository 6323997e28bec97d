#include "teacher/cards.h"

#include "teacher/answer_key.h"

namespace {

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

// A card: its number @1, then V0, α, H and S.
const char* const card_template = R"(<section class="card" aria-label="Вариант @1">
<h2><span>Вариант @1</span><span class="lesson">Баллистика</span></h2>
<p>ПУШКА, НАХОДЯЩАЯСЯ НА ВОЗВЫШЕНИИ, СТРЕЛЯЕТ ПО ТЕПЛОВОЗУ, ДВИЖУЩЕМУСЯ ПО РАВНИНЕ ОТ ПУШКИ.</p>
<p class="given">ДАНО: СКОРОСТЬ СНАРЯДА <span class="quantity">V<sub>0</sub> = @2 м/с</span>, УГОЛ <span class="quantity">α = @3°</span>, ВЫСОТА ХОЛМА <span class="quantity">H = @4 м</span>, РАССТОЯНИЕ <span class="quantity">S = @5 м</span>.</p>
<p>Определить скорость движения мишени, чтобы в неё попали.</p>
<p>g = 10 м/с².</p>
<div class="blanks">Фамилия, имя: ______________________<br>Ответ: V = __________ м/с</div>
</section>
)";

// The key's sheet around its rows, for variants @1 to @2.
const char* const key_template = R"(<section class="sheet key">
<h1>Баллистика: ответы к вариантам @1–@2</h1>
<p>Ответ — как на экране решения. «Попадание от … до …» — скорости мишени, набранные с точностью до 0,01 м/с, которые пробный выстрел урока засчитывает как попадание.</p>
<table>
<thead><tr><th>Вариант</th><th>H, м</th><th>V₀, м/с</th><th>α</th><th>S, м</th><th>Ответ, м/с</th><th>Попадание от, м/с</th><th>до, м/с</th></tr></thead>
<tbody>
@3</tbody>
</table>
</section>
)";

const char* const row_template =
    "<tr><td>@1</td><td>@2</td><td>@3</td><td>@4°</td><td>@5</td><td>@6</td><td>@7</td>"
    "<td>@8</td></tr>\n";

// The template with each @N replaced by the Nth value, escaped unless it is markup made here.
std::string filled(std::string_view text, const std::string (&values)[8], bool markup = false) {
    std::string out;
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

std::string card(const problem& p) {
    return filled(card_template,
                  {std::to_string(p.variant), data_number(p.speed), std::to_string(p.angle),
                   data_number(p.hill), data_number(p.distance)});
}

std::string key_sheet(variant_range range) {
    std::string rows;
    for (int v = range.first; v <= range.last; ++v) {
        const answer_key_row row = make_answer_key_row(v);
        const problem& p = row.data;
        rows += filled(row_template,
                       {std::to_string(v), data_number(p.hill), data_number(p.speed),
                        std::to_string(p.angle), data_number(p.distance), speed_text(row.answer),
                        row.lowest_hit ? speed_text(*row.lowest_hit) : "—",
                        row.highest_hit ? speed_text(*row.highest_hit) : "—"});
    }
    return filled(key_template, {std::to_string(range.first), std::to_string(range.last), rows},
                  true);
}

} // namespace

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

std::string cards_page(variant_range range) {
    std::string html = "<!doctype html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += filled("<title>Баллистика: карточки вариантов @1–@2</title>\n",
                   {std::to_string(range.first), std::to_string(range.last)});
    html += std::string("<style>\n") + page_style + "</style>\n</head>\n<body>\n<main>\n";
    for (int first = range.first; first <= range.last; first += 4) {
        html += "<section class=\"sheet cards\">\n";
        for (int v = first; v <= range.last && v < first + 4; ++v) html += card(variant_problem(v));
        html += "</section>\n";
    }
    return html + key_sheet(range) + "</main>\n</body>\n</html>\n";
}
