#include "lessons/class_work.h"
#include "lessons/problem.h"
#include "platform/atomic_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/palette.h"
#include "platform/png_file.h"
#include "platform/sharp_scale.h"
#include "platform/viewport.h"
#include "program/options.h"
#include "program/screens.h"
#include "program/text_dump.h"
#include "program/window_module.h"
#include "screen/display.h"
#include "teacher/answer_key.h"
#include "teacher/cards.h"
#include "teacher/class_code.h"
#include "teacher/csv.h"
#include "teacher/pupil_ids.h"
#include "teacher/read_codes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

#ifndef BALLISTICS_VERSION
#define BALLISTICS_VERSION "0"
#endif

namespace {

// Output that could not be written is a failure, not a success without a word: a full disk, a
// closed standard output.
bool stdout_written() {
    // The flush pushes out what is still buffered, so an error shows here and not at exit; ferror
    // adds a write that failed earlier, which a later flush may not report.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "ballistics: cannot write to standard output: %s\n", std::strerror(errno));
    return false;
}

// A teacher's table for standard output. CSV written into a file, as by `> codes.csv`, starts
// with the byte order mark a spreadsheet needs to read it as UTF-8; into a pipe or a terminal,
// where another program or a person reads it, it does not.
int print_table(const std::string& text, key_format format) {
    struct stat out {};
    if (format == key_format::csv && fstat(fileno(stdout), &out) == 0 && S_ISREG(out.st_mode))
        std::fwrite(csv_byte_order_mark.data(), 1, csv_byte_order_mark.size(), stdout);
    std::fputs(text.c_str(), stdout);
    return stdout_written() ? 0 : 1;
}

// The pictures are of the screen last shown, as a viewer would have seen it at the end.
int write_headless_output(const options& o, const headless_backend& platform) {
    const display& d = the_display();
    // A failure is remembered and the next output still tried, so one unwritable picture does not
    // cost the text dump.
    int status = 0;
    if (!o.screenshot.empty()) {
        std::string error;
        if (!write_png(o.screenshot, platform.last_shown(), error)) {
            std::fprintf(stderr, "ballistics: %s\n", error.c_str());
            status = 1;
        }
    }
    if (!o.picture.empty()) {
        // The size and the sharp scaling of the window's F12, for a worksheet.
        const screen_rect size = picture_file_size({});
        const auto pixels = sharp_picture(
            platform.last_shown(), o.projector ? projector_palette : ega_palette, size.w, size.h);
        std::string error;
        if (!write_png_rgb(o.picture, pixels.data(), size.w, size.h, error)) {
            std::fprintf(stderr, "ballistics: %s\n", error.c_str());
            status = 1;
        }
    }
    if (o.dump_text) {
        std::fputs(text_dump(d).c_str(), stdout);
        if (!stdout_written()) status = 1;
    }
    return status;
}

// The page goes whole or not at all, and only over a regular file.
int write_cards(variant_range range, int class_code, const std::string& path) {
    const std::string html = class_code ? class_cards_page(class_code, range) : cards_page(range);
    std::string error;
    const auto written = write_file_atomically(
        path, existing_file::replace,
        [&](std::FILE* file, std::string& why) {
            // A short count is the failure here; errno is read at once, before another call can
            // change it.
            if (std::fwrite(html.data(), 1, html.size(), file) == html.size()) return true;
            why = std::strerror(errno);
            return false;
        },
        error);
    if (written == write_outcome::written) return 0;
    std::fprintf(stderr, "ballistics: %s\n", error.c_str());
    return 1;
}

std::string window_title() {
    const std::string caption = statement_caption();
    return caption.empty() ? "Баллистика" : "Баллистика — " + caption;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto o = parse_options(argc, argv, error);
    if (!o) {
        std::fprintf(stderr, "ballistics: %s\n", error.c_str());
        return 2;
    }
    if (o->help) {
        std::fputs(usage_text, stdout);
        return stdout_written() ? 0 : 1;
    }
    if (o->version) {
        std::printf("ballistics %s\n", BALLISTICS_VERSION);
        return stdout_written() ? 0 : 1;
    }
    const key_format format = o->csv ? key_format::csv : key_format::table;
    if (o->answer_key)
        return print_table(o->class_code ? class_answer_key(o->class_code, *o->answer_key, format)
                                         : answer_key(*o->answer_key, format),
                           format);
    if (o->codes_text)
        return print_table(read_codes(o->codes_class, *o->codes_text, format), format);
    if (o->pupil_ids) return print_table(answer_key_for(*o->pupil_ids, format), format);
    if (o->cards) return write_cards(*o->cards, o->class_code, o->cards_file);
    choose_variant(o->variant);
    set_result_code_maker(result_code_for);
    // Declared before the window, which reads it to the end.
    std::string title = window_title();
    std::unique_ptr<backend> platform;
    headless_backend* headless = nullptr;
    if (o->headless) {
        auto runner = std::make_unique<headless_backend>(o->keys, o->settle);
        headless = runner.get();
        platform = std::move(runner);
    } else {
        platform = open_window({o->fullscreen, o->integer_scale, o->projector, &title}, error);
        if (!platform) {
            std::fprintf(stderr, "ballistics: %s\n", error.c_str());
            return 2;
        }
    }
    attach_display(*platform);
    int status = 0;
    try {
        if (o->ask_variant) {
            choose_variant(ask_for_variant());
            title = window_title();
        }
        const int class_code = o->ask_class ? ask_for_class_code() : o->class_code;
        if (class_code) {
            start_class_work(class_code, o->pupil ? o->pupil : ask_for_pupil(class_code));
            title = window_title();
        }
        main_menu();
    } catch (const program_end& end) {
        status = end.status;
    }
    if (headless && status == 0) status = write_headless_output(*o, *headless);
    return status;
}
