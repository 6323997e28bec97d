#pragma once

#include <optional>
#include <string>
#include <string_view>

// The pictures folder named in the text of a user-dirs.dirs file (XDG_PICTURES_DIR, the last
// one given), if it names one: "$HOME/..." within `home`, or an absolute path. Nothing in the
// value is run or expanded but that one leading $HOME.
std::optional<std::string> xdg_pictures_dir(std::string_view user_dirs, const std::string& home);

// Where saved pictures go: the user's pictures folder from user-dirs.dirs (read only if it is a
// regular file of at most 64 KiB), else ~/Pictures, each created if missing, else the current
// folder by its absolute path.
std::string pictures_folder();
