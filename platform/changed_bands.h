#pragma once

#include "platform/backend.h"
#include "platform/viewport.h"

#include <vector>

// The changed rows gathered into bands of adjacent rows, each as wide as the changes in its
// rows: a shell and a target a few rows apart make two small bands. Many bands, as a page of
// text makes, become one box round them all, which costs less to send.
std::vector<screen_rect> changed_bands(const changed_rows& changed);

// Copies the changed spans of `picture` into `copy`: most pictures differ from the last in a few
// short spans, where a shell or a target moved, and a whole copy at every step would cost a
// backend most of its work.
void copy_changes(const framebuffer& picture, framebuffer& copy, const changed_rows& changed);

// What of `changed` still differs in `picture` from `shown`, which is brought up to date with
// it, into `differing`: a target erased and drawn again in the same place between two frames is
// no change, and a new screen differs from the old one only where their pixels do.
void still_differing(const framebuffer& picture, framebuffer& shown, const changed_rows& changed,
                     changed_rows& differing);
