/*
 * Holds a shot's entry from `log_trial_speed` until `log_trial_result` adds its verdict and
 * appends a copy.
 */
#include "screen/trial_log.h"

#include "screen/display.h"

void log_trial_speed(std::string_view typed, float speed) {
    display& d = the_display();
    d.trial_in_flight = {std::string(typed), speed, false};
}

void log_trial_result(bool hit) {
    display& d = the_display();
    d.trial_in_flight.hit = hit;
    d.trial_shots.push_back(d.trial_in_flight);
}
