#include "platform/new_picture_file.h"

#include "platform/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "нет прав на запись в папку";
    case ENOENT:
    case ENOTDIR:
        return "нет такой папки";
    case ENOSPC:
    case EDQUOT:
        return "нет места на диске";
    case EROFS:
        return "папка только для чтения";
    default:
        return std::strerror(error);
    }
}

} // namespace

saved_file save_new_picture(const std::string& folder, const std::string& stamp,
                            const std::uint32_t* pixels, int w, int h) {
    saved_file result;
    for (int n = 1; n < 1000; ++n) {
        std::string name = folder + "/ballistics-" + stamp;
        if (n > 1) name += '-' + std::to_string(n);
        name += ".png";
        // "x": made here or not at all, so a file of the same name is never touched.
        std::FILE* file = std::fopen(name.c_str(), "wbx");
        if (!file && errno == EEXIST) continue;
        result.path = name;
        if (!file) {
            result.error = reason(errno);
            return result;
        }
        std::string error;
        const bool written = write_png_rgb(file, pixels, w, h, error);
        const int close_error = std::fclose(file) != 0 ? errno : 0;
        if (!written || close_error != 0) {
            result.error = written ? reason(close_error) : error;
            std::remove(name.c_str());
            return result;
        }
        result.saved = true;
        return result;
    }
    result.path = folder + "/ballistics-" + stamp + ".png";
    result.error = "все имена снимков этой секунды заняты";
    return result;
}
