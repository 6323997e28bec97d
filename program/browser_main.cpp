#include "lessons/problem.h"
#include "lessons/variant_for_id.h"
#include "platform/browser/browser_backend.h"
#include "platform/browser/lms_link.h"
#include "program/screens.h"
#include "screen/description.h"
#include "screen/display.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

// The page's backend, with the screen's text and its description handed to the page's reader
// whenever the program shows a picture or waits, so the reader hears what the eye sees; the
// trial shots go to the learning platform, if one plays the page, at the same moments.
class page_with_reader final : public backend {
  public:
    explicit page_with_reader(std::unique_ptr<backend> p) : page(std::move(p)) {}

    void show(const framebuffer& pixels) override {
        page->show(pixels);
        update_reader();
    }
    void deliver_keys(key_buffer& keys) override { page->deliver_keys(keys); }
    double now() override { return page->now(); }
    void wait(double deadline) override {
        update_reader();
        page->wait(deadline);
    }

  private:
    void update_reader() {
        const display& d = the_display();
        for (int row = 1; row <= text_rows; ++row) update_line(row - 1, described_row(d, row));
        update_line(text_rows, d.note);
        // A fresh display starts its log afresh.
        if (d.trial_shots.size() < shots_told) shots_told = 0;
        for (; shots_told < d.trial_shots.size(); ++shots_told)
            lms_trial_shot(d.trial_shots[shots_told].typed, d.trial_shots[shots_told].hit);
    }

    void update_line(int line, const std::string& text) {
        if (lines[line] == text) return;
        lines[line] = text;
        set_reader_line(line, text);
    }

    std::unique_ptr<backend> page;
    std::array<std::string, text_rows + 1> lines;
    std::size_t shots_told = 0;
};

// A pupil playing the page in a learning platform keeps one variant on every visit: the one
// kept from an earlier visit, else the one their id gives.
int platform_variant() {
    if (const int kept = lms_stored_variant()) return kept;
    return variant_for_id(lms_student_id());
}

std::string answer_text(const problem& p) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", answer_speed(p));
    return text;
}

} // namespace

// After the stop report the lesson starts again from the title: a page has no system to return
// to, and the next pupil finds it ready.
int main() {
    page_with_reader platform(open_browser_page());
    const bool in_platform = lms_connect();
    const int variant = in_platform ? platform_variant() : 0;
    for (;;) {
        attach_display(platform);
        choose_variant(variant);
        lms_begin(variant, answer_text(current_problem()));
        try {
            main_menu();
        } catch (const program_end&) {
            // The stop report ends the platform's session; the page goes on as a plain lesson.
            lms_finish();
        }
    }
}
