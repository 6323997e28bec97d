#pragma once

#include "platform/headless/key_script.h"

// Runs the program against a virtual clock and a script of keys, with no window at all. The
// clock moves only when the program waits; the run ends `settle` seconds after the script does.
class headless_backend final : public backend {
  public:
    headless_backend(key_script script, double settle);

    void show(const framebuffer& pixels, const changed_rows& changed) override;
    void deliver_keys(key_buffer& keys) override;
    double now() override { return clock; }
    void wait(double deadline) override;

    // The picture last shown: what a viewer would see now, which between two animation steps
    // may differ from the framebuffer the program is drawing in.
    const framebuffer& last_shown() const { return shown; }

  private:
    bool key_due() const;
    void advance_to(double time);

    key_script script;
    std::size_t next_key = 0;
    // The last delivery left a due key behind for want of room in the buffer.
    bool held_back = false;
    double clock = 0;
    double end_time;
    framebuffer shown{};
};
