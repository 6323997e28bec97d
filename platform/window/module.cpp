/*
 * Gives up the unique_ptr's ownership to cross a C-linkage entry; null stays null.
 */
#include "platform/window/module.h"
#include "platform/window/sdl_backend.h"

extern "C" [[gnu::visibility("default")]] backend*
ballistics_open_window(const window_settings* settings, std::string* error) {
    return open_sdl_window(*settings, *error).release();
}
