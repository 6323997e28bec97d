#include "platform/browser/browser_backend.h"

#include "platform/changed_bands.h"
#include "platform/cp866.h"
#include "platform/palette.h"

#include <emscripten.h>

// The page's side of each job is in page.js, as `ballistics_page`.

EM_JS(void, page_open, (const std::uint32_t* normal, const std::uint32_t* projector), {
    ballistics_page.open(HEAPU32.slice(normal >> 2, (normal >> 2) + 16),
                         HEAPU32.slice(projector >> 2, (projector >> 2) + 16));
});
EM_JS(void, page_show, (const std::uint8_t* pixels, int size, int x, int y, int w, int h),
      { ballistics_page.show(HEAPU8.subarray(pixels, pixels + size), x, y, w, h); });
EM_JS(int, page_take_key, (), { return ballistics_page.take_key(); });
EM_JS(double, page_now, (), { return ballistics_page.now(); });
EM_ASYNC_JS(void, page_wait, (double deadline), { await ballistics_page.wait(deadline); });
EM_JS(void, page_reader_line, (int line, const char* text, int size, bool quiet),
      { ballistics_page.reader_line(line, UTF8ToString(text, size), quiet); });
EM_JS(void, page_say, (const char* text, int size),
      { ballistics_page.say(UTF8ToString(text, size)); });

namespace {

// The page hands over a key as a Unicode character, or as this plus a PC scan code.
constexpr int extended_base = 0x110000;

class browser_backend final : public backend {
  public:
    // Only the bands that changed go to the page, which converts and draws only them.
    void show(const framebuffer& pixels, const changed_rows& changed) override {
        for (const screen_rect& band : changed_bands(changed))
            page_show(pixels.data(), int(pixels.size()), band.x, band.y, band.w, band.h);
    }

    void deliver_keys(key_buffer& keys) override {
        for (int key; (key = page_take_key()) >= 0;) {
            if (key >= extended_base) {
                keys.press(extended_key(key - extended_base));
            } else if (key < 32) {
                keys.press(key_press(1, char(key)));
            } else if (const int c = cp866_from_unicode(char32_t(key)); c >= 32 && c != 127) {
                keys.press(key_press(1, char(c)));
            }
        }
    }

    double now() override { return page_now(); }
    void wait(double deadline) override { page_wait(deadline); }
};

} // namespace

std::unique_ptr<backend> open_browser_page() {
    // The page switches between the palettes itself, on F9 or its button.
    page_open(ega_palette, projector_palette);
    return std::make_unique<browser_backend>();
}

void set_reader_line(int line, std::string_view text, bool quiet) {
    page_reader_line(line, text.data(), int(text.size()), quiet);
}

void say_to_reader(std::string_view text) {
    page_say(text.data(), int(text.size()));
}
