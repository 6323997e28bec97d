#pragma once

#include "platform/backend.h"
#include "platform/viewport.h"

#include <vector>

// The changed rows gathered into bands of adjacent rows, each as wide as the changes in its
// rows: a shell and a target a few rows apart make two small bands. Many bands, as a page of
// text makes, become one box round them all, which costs less to send.
std::vector<screen_rect> changed_bands(const changed_rows& changed);
