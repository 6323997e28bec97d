#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "program/options.h"
#include "program/screens.h"
#include "program/text_dump.h"
#include "program/window_module.h"
#include "screen/display.h"

#include <cstdio>
#include <memory>

#ifndef BALLISTICS_VERSION
#define BALLISTICS_VERSION "0"
#endif

namespace {

int write_headless_output(const options& o) {
    const display& d = the_display();
    int status = 0;
    if (!o.screenshot.empty()) {
        std::string error;
        if (!write_png(o.screenshot, d.pixels, error)) {
            std::fprintf(stderr, "ballistics: %s\n", error.c_str());
            status = 1;
        }
    }
    if (o.dump_text) std::fputs(text_dump(d).c_str(), stdout);
    return status;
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
        return 0;
    }
    if (o->version) {
        std::printf("ballistics %s\n", BALLISTICS_VERSION);
        return 0;
    }
    std::unique_ptr<backend> platform;
    if (o->headless) {
        platform = std::make_unique<headless_backend>(o->keys, o->settle);
    } else {
        platform = open_window(o->fullscreen, error);
        if (!platform) {
            std::fprintf(stderr, "ballistics: %s\n", error.c_str());
            return 2;
        }
    }
    attach_display(*platform);
    int status = 0;
    try {
        main_menu();
    } catch (const program_end& end) {
        status = end.status;
    }
    if (o->headless && status == 0) status = write_headless_output(*o);
    return status;
}
