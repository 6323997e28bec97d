#pragma once

#include "platform/backend.h"
#include "platform/viewport.h"

#include <vector>

// Copies the changed spans of `picture` into `copy`: most pictures differ from the last in a few
// short spans, where a shell or a target moved, and a whole copy at every step would cost a
// backend most of its work.
void copy_changes(const framebuffer& picture, framebuffer& copy, const changed_rows& changed);

// What of `changed` still differs in `picture` from `shown`, which is brought up to date with
// it, as boxes round the differing pixels, those less than a character cell apart in one box: a
// target erased and drawn again in the same place between two frames is no change, a target that
// moved a pixel is its two edges, and a new screen differs from the old one only where their
// pixels do. Many boxes, as a page of text makes one a word, become one a line, and too many
// lines one box round them all, which cost less to send.
std::vector<screen_rect> differing_boxes(const framebuffer& picture, framebuffer& shown,
                                         const changed_rows& changed);
