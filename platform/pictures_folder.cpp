#include "platform/pictures_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The settings file, if it is a regular file of a sensible size. Opened without blocking, so that
// a FIFO in its place cannot hold F12 up, and read no further than that size, so that a link to
// /dev/zero cannot fill the memory: either counts as no file.
std::string small_settings_file(const std::string& path) {
    constexpr std::size_t largest = 64 * 1024;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string text;
    struct stat file {};
    if (fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && std::size_t(file.st_size) <= largest) {
        char chunk[4096];
        ssize_t got = 0;
        // The file may grow while it is read; what lies beyond the size is not read.
        while (text.size() <= largest && (got = read(fd, chunk, sizeof chunk)) > 0)
            text.append(chunk, std::size_t(got));
        if (got < 0 || text.size() > largest) text.clear();
    }
    close(fd);
    return text;
}

// The value of one line `XDG_PICTURES_DIR="..."`, its backslash escapes undone, and whether
// it began with $HOME (which is then left out).
struct folder_value {
    bool in_home = false;
    std::string path;
};

std::optional<folder_value> quoted_value(std::string_view line) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.substr(start, key.size()) != key)
        return std::nullopt;
    folder_value value;
    for (std::size_t i = start + key.size(); i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (line.find_first_not_of(" \t\r", i + 1) != std::string_view::npos)
                return std::nullopt;
            return value;
        }
        if (c == '\\' && i + 1 < line.size()) {
            value.path += line[++i];
        } else if (c == '$' || c == '`') {
            // Only a leading $HOME is understood; anything else a shell would expand is refused.
            if (i == start + key.size() && line.substr(i, 5) == "$HOME") {
                value.in_home = true;
                i += 4;
            } else {
                return std::nullopt;
            }
        } else {
            value.path += c;
        }
    }
    return std::nullopt;
}

bool usable_folder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    return std::filesystem::create_directory(folder, error) && !error;
}

std::string absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : "";
}

} // namespace

std::optional<std::string> xdg_pictures_dir(std::string_view user_dirs, const std::string& home) {
    std::optional<std::string> found;
    while (!user_dirs.empty()) {
        const std::size_t end = user_dirs.find('\n');
        const std::string_view line = user_dirs.substr(0, end);
        user_dirs.remove_prefix(end == std::string_view::npos ? user_dirs.size() : end + 1);
        const auto value = quoted_value(line);
        if (!value) continue;
        // A folder set to $HOME itself is switched off.
        if (value->in_home && value->path.starts_with("/") && value->path.size() > 1 &&
            !home.empty())
            found = home + value->path;
        else if (!value->in_home && value->path.starts_with("/"))
            found = value->path;
    }
    return found;
}

std::string pictures_folder() {
    const std::string home = absolute_variable("HOME");
    std::string config = absolute_variable("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        const std::string text = small_settings_file(config + "/user-dirs.dirs");
        if (const auto folder = xdg_pictures_dir(text, home); folder && usable_folder(*folder))
            return *folder;
    }
    if (!home.empty() && usable_folder(home + "/Pictures")) return home + "/Pictures";
    // By its whole name, so that a message naming a picture there says where to find it.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? "." : current.string();
}
