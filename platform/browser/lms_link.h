#pragma once

#include <string>
#include <string_view>

// The page's link to a learning platform that plays it as a SCORM 1.2 lesson: lms.js calls the
// platform's API and shows what the pupil sees of it; what goes to the platform, and when, is
// `lms_record`'s. Without a platform `lms_connect` says so and every other call does nothing.

// Looks for the platform and opens the session with it; whether there is one.
bool lms_connect();
// The pupil's id as the platform gives it, "" where it gives none (the page tells the teacher).
std::string lms_student_id();
// The variant kept from the pupil's earlier visit, or 0.
int lms_stored_variant();
// The lesson starts: the variant is kept for the next visit, the first visit marked begun, and
// the pupil and the variant shown beside the picture.
void lms_begin(int variant, std::string_view answer);
// One trial shot, told at its verdict: the speed it flew, and whether it hit.
void lms_trial_shot(float speed, bool hit);
// The program waits for a key and nothing moves: once the picture is painted, what the
// platform does not hold yet goes to it, however long its commit takes. `lms_busy` says the
// wait is over, and a commit not yet begun waits for the next one.
void lms_idle();
void lms_busy();
// The stop report ends the session: the report is on the screen, and a slow platform delays only
// the title after it.
void lms_finish();
