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
EM_JS(void, page_drawn, (), { ballistics_page.drawn(); });
EM_JS(bool, page_frame_due, (), { return ballistics_page.frame_due(); });
EM_JS(bool, page_has_its_say, (), { return ballistics_page.has_its_say(); });
EM_JS(int, page_take_key, (), { return ballistics_page.take_key(); });
EM_JS(double, page_now, (), { return ballistics_page.now(); });
EM_ASYNC_JS(void, page_sleep, (double deadline, bool picture_waits),
            { await ballistics_page.sleep(deadline, picture_waits); });
EM_JS(void, page_reader_line, (int line, const char* text, int size, bool quiet),
      { ballistics_page.reader_line(line, UTF8ToString(text, size), quiet); });
EM_JS(void, page_say, (const char* text, int size),
      { ballistics_page.say(UTF8ToString(text, size)); });

namespace {

// The page hands over a key as a Unicode character, or as this plus a PC scan code.
constexpr int extended_base = 0x110000;

class browser_backend final : public backend {
  public:
    // The picture is only kept here, its changes copied; it is drawn when the browser is about
    // to paint a frame and the program waits, so that a frame costs one drawing however many
    // animation steps it shows.
    void show(const framebuffer& pixels, const changed_rows& changed) override {
        copy_changes(pixels, frame, changed);
        unsent.add(changed);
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

    // Sleeps until the deadline or the next frame: a key or the page's own request wakes it at
    // once, and nothing else does. Nothing the program draws is seen before the browser paints
    // its next frame, so a deadline that comes sooner is met at that frame: an animation's
    // steps are taken together just before the frame that shows them, and the page wakes once a
    // frame rather than at every step as well. The picture is drawn once the program has caught
    // up and waits for a later deadline, so the frame shows every step due by then, as it would
    // have if each step had been taken on time. Where no frame has been drawn for a frame's time,
    // as on a key at the menu, the picture is drawn at once. A deadline already met returns
    // without the program ever leaving the stack.
    void wait(double deadline) override {
        for (;;) {
            if (page_has_its_say()) return;
            const bool frame_due = page_frame_due();
            if (frame_due && now() >= deadline) return;
            if (frame_due && !unsent.empty()) {
                present();
                continue;
            }
            page_sleep(deadline, !unsent.empty());
        }
    }

  private:
    // Only what differs from what the canvas shows goes to the page, which converts and draws
    // only that: a flight's frame costs the few pixels it moves.
    void present() {
        if (whole) {
            shown = frame;
            page_show(frame.data(), int(frame.size()), 0, 0, screen_width, screen_height);
            whole = false;
        } else {
            for (const screen_rect& box : differing_boxes(frame, shown, unsent))
                page_show(frame.data(), int(frame.size()), box.x, box.y, box.w, box.h);
        }
        unsent.clear();
        page_drawn();
    }

    // The program's picture as it last showed it, what the canvas shows, and where the program
    // has changed its picture since the canvas was drawn.
    framebuffer frame{}, shown{};
    changed_rows unsent;
    // The first picture is drawn whole, whatever the canvas held before it.
    bool whole = true;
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
