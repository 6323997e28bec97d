#include "lessons/class_variants.h"
#include "lessons/class_work.h"
#include "lessons/problem.h"
#include "lessons/variant_for_id.h"
#include "platform/browser/browser_backend.h"
#include "platform/browser/class_link.h"
#include "platform/browser/lms_link.h"
#include "platform/browser/teacher_page.h"
#include "program/screens.h"
#include "screen/description.h"
#include "screen/display.h"
#include "teacher/cards.h"
#include "teacher/class_code.h"
#include "teacher/class_lesson_file.h"
#include "teacher/csv.h"
#include "teacher/read_codes.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The page's backend, with the screen's text and its description handed to the page's reader
// whenever the program shows a picture or waits, so the reader hears what the eye sees. While
// the pupil types, it hears only what each key did, not the whole row again. The trial shots go
// to the learning platform, if one plays the page, at the same moments.
class page_with_reader final : public backend {
  public:
    explicit page_with_reader(std::unique_ptr<backend> p) : page(std::move(p)) {}

    void show(const framebuffer& pixels, const changed_rows& changed) override {
        page->show(pixels, changed);
        update_reader();
    }
    void deliver_keys(key_buffer& keys) override { page->deliver_keys(keys); }
    double now() override { return page->now(); }
    // Another variant asked for in the page ends the lesson where it stands, unless a learning
    // platform has fixed the pupil's variant.
    // A wait for a key is the learning platform's turn: nothing moves then.
    void wait(double deadline) override {
        update_reader();
        if (deadline == until_key) lms_idle();
        page->wait(deadline);
        lms_busy();
        // Both are taken, so that neither change is left for a later wait.
        const bool variant = page_variant_changed(), class_link = page_class_link_changed();
        if ((variant || class_link) && !variant_fixed) throw program_end{0};
    }

    bool variant_fixed = false;

  private:
    void update_reader() {
        const display& d = the_display();
        const bool typing = !d.typed.empty();
        // The rows are described again only when the text or its symbols changed: most waits,
        // as an animation's steps, change neither.
        if (d.text != described_text || d.symbols != described_symbols) {
            for (int row = 1; row <= text_rows; ++row)
                update_line(row - 1, described_row(d, row), typing);
            described_text = d.text;
            described_symbols = d.symbols;
        }
        update_line(text_rows, d.note, typing);
        for (std::size_t start = 0, end; (end = d.typed.find('\n', start)) != std::string::npos;
             start = end + 1) {
            say_to_reader(std::string_view(d.typed).substr(start, end - start));
        }
        // A fresh display starts its log afresh.
        if (d.trial_shots.size() < shots_told) shots_told = 0;
        for (; shots_told < d.trial_shots.size(); ++shots_told)
            lms_trial_shot(d.trial_shots[shots_told].speed, d.trial_shots[shots_told].hit);
        if (shown_result_code() != code_told) {
            code_told = shown_result_code();
            page_show_result_code(code_told);
        }
    }

    void update_line(int line, const std::string& text, bool quiet) {
        if (lines[line] == text) return;
        lines[line] = text;
        set_reader_line(line, text, quiet);
    }

    std::unique_ptr<backend> page;
    std::array<std::string, text_rows + 1> lines;
    std::size_t shots_told = 0;
    std::string code_told;
    // What the rows were last described from.
    decltype(display::text) described_text{};
    decltype(display::symbols) described_symbols{};
};

// A pupil playing the page in a learning platform keeps one variant on every visit: the one
// kept from an earlier visit, else the one the page's address gives, else the one their id
// gives; without an id, the book's problem.
int platform_variant() {
    if (const int kept = lms_stored_variant()) return kept;
    if (const int asked = page_address_variant()) return asked;
    const std::string id = lms_student_id();
    return id.find_first_not_of(" \t") == std::string::npos ? 0 : variant_for_id(id);
}

std::string answer_text(const problem& p) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", answer_speed(p));
    return text;
}

} // namespace

// The teacher's cards and key for the page's «Учителю» dialog, made by the same code as the
// program's --cards: the page, or a reason that starts with no "<".
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballistics_cards_page(int first, int last) {
    static std::string text;
    std::string error;
    const auto range = checked_variant_range(first, last, error);
    text = range ? cards_page(*range) : error;
    return text.c_str();
}

// The class cards and key by pupils' numbers for the «Ссылка для класса» dialog, as --class
// with --cards makes them: the page, or a reason that starts with no "<".
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballistics_class_cards_page(int class_code, int first,
                                                                        int last) {
    static std::string text;
    std::string error;
    const auto range = checked_variant_range(first, last, error, 1, range_of::pupils);
    if (class_code < first_class_code || class_code > last_class_code)
        text = "a class code is a number from 1000 to 999999";
    else
        text = range ? class_cards_page(class_code, *range) : error;
    return text.c_str();
}

// The codes pasted into the «Проверить коды» dialog, read as --read-codes reads them, piece by
// piece between the page's frames: a new reading for the class, a place for the next piece's
// UTF-8 (cut between two characters) and its reading, then the number of the table's rows, the
// table of all read as HTML, and the same rows as CSV for the file «Скачать CSV» saves, with the
// mark a spreadsheet knows UTF-8 by.
namespace {
std::optional<code_reader> page_codes;
std::string page_codes_piece;
std::string codes_csv;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ballistics_codes_start(int class_code) {
    page_codes.emplace(class_code);
}
extern "C" EMSCRIPTEN_KEEPALIVE char* ballistics_codes_piece(int size) {
    page_codes_piece.resize(std::size_t(size));
    return page_codes_piece.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE void ballistics_codes_read(int size) {
    page_codes->read(std::string_view(page_codes_piece).substr(0, std::size_t(size)));
}
extern "C" EMSCRIPTEN_KEEPALIVE int ballistics_codes_rows() {
    return int(page_codes->row_count());
}
// The table's first `most_rows` rows, a table longer than any school's taking the page seconds
// to lay out; the CSV has them all.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballistics_codes_table(int most_rows) {
    static std::string text;
    // The last table and CSV go before the next are made, so that two are never held at once.
    std::string().swap(text);
    std::string().swap(codes_csv);
    text = page_codes->html(std::size_t(most_rows < 0 ? 0 : most_rows));
    codes_csv = std::string(csv_byte_order_mark) + page_codes->table(key_format::csv);
    return text.c_str();
}
// Its bytes as they are: a text decoder would drop the mark.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballistics_codes_csv() {
    return codes_csv.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE int ballistics_codes_csv_size() {
    return int(codes_csv.size());
}

// The lesson file of a class that «Скачать урок для класса» saves, made of this page, and its
// name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballistics_class_lesson_file(int class_code) {
    static std::string text;
    text = class_lesson_file(page_source(), class_code);
    return text.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballistics_class_lesson_file_name(int class_code) {
    static std::string text;
    text = class_lesson_file_name(class_code);
    return text.c_str();
}

namespace {

// A class's lesson file or link asks for the pupil's number, unless the link gives a good one,
// before the title; a bad code or number is asked for again with the lesson's red message. The
// «Класс» button asks for the class code first. An empty class code there runs the lesson for no
// class; a page that came as a class's stays a pupil's page even so.
void start_class_work_of_link() {
    const class_link link = page_class_link(class_mark_name);
    page_pupils_page(link.given);
    if (!link.given) return;
    const auto code = parse_class_code(link.code);
    const int class_code = code ? *code : ask_for_class_code(!link.by_button);
    if (!class_code) {
        page_pupils_page(!link.by_button);
        return;
    }
    const auto pupil = link.pupil_given ? parse_pupil_number(link.pupil) : std::nullopt;
    start_class_work(class_code, pupil ? *pupil : ask_for_pupil(class_code, link.pupil_given));
}

std::string lesson_title() {
    const std::string caption = statement_caption();
    return caption.empty() ? "Баллистика" : "Баллистика — " + caption;
}

} // namespace

// After the stop report the lesson starts again from the title: a page has no system to return
// to, and the next pupil finds it ready. Each start takes the variant the page asks for then,
// and a class link asks the next pupil's number again. A tab that «Учителю» opened for the
// cards is the cards alone; a class's lesson file never is.
int main() {
    if (!page_is_class_file(class_mark_name) && page_became_cards()) return 0;
    page_with_reader platform(open_browser_page());
    platform.variant_fixed = lms_connect();
    // Inside a platform the address has had its say in the variant the platform keeps.
    if (!platform.variant_fixed) follow_page_address();
    const int kept_variant = platform.variant_fixed ? platform_variant() : 0;
    set_result_code_maker(result_code_for);
    for (;;) {
        start_class_work(0, 0);
        choose_variant(platform.variant_fixed ? kept_variant : page_variant());
        attach_display(platform);
        lms_begin(current_problem().variant, answer_text(current_problem()));
        try {
            // A learning platform gives the variant and keeps the results itself.
            if (!platform.variant_fixed) {
                start_class_work_of_link();
                page_lesson_started(lesson_title(), current_class_work().class_code);
            }
            main_menu();
        } catch (const program_end&) {
            // The stop report ends the platform's session; the page goes on as a plain lesson.
            lms_finish();
        }
    }
}
