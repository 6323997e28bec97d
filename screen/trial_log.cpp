#include "screen/trial_log.h"

#include "screen/display.h"

void log_trial_speed(std::string_view typed) {
    the_display().typed_speed = typed;
}

void log_trial_result(bool hit) {
    display& d = the_display();
    d.trial_shots.push_back({d.typed_speed, hit});
}
