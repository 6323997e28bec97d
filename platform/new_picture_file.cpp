/*
 * Saves a picture under the first free name for its time stamp and words a failure in Russian for
 * the user. Only a taken name leads to another try; any other outcome, good or bad, ends the
 * search at once.
 */
#include "platform/new_picture_file.h"

#include "platform/atomic_file.h"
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
    case EFBIG:
        return "снимок больше, чем позволено файлу";
    default:
        // A rare cause, named as the system names it.
        return std::string("ошибка записи: ") + std::strerror(error);
    }
}

} // namespace

saved_file save_new_picture(const std::string& folder, const std::string& stamp,
                            const std::uint32_t* pixels, int w, int h) {
    saved_file result;
    for (int n = 1; n < 1000; ++n) {
        std::string name = folder + "/ballistics-" + stamp;
        // The first try has no number, the second ends in -2 and the last in -999.
        if (n > 1) name += '-' + std::to_string(n);
        name += ".png";
        std::string error;
        // A taken name is left alone, and the picture appears under its name only when whole.
        const write_outcome outcome = write_file_atomically(
            name, existing_file::keep,
            [&](std::FILE* file, std::string& why) {
                return write_png_rgb(file, pixels, w, h, why);
            },
            error);
        if (outcome == write_outcome::name_taken) continue;
        // The path is set on failure too, so the caller can name the file that was not written.
        result.path = name;
        result.saved = outcome == write_outcome::written;
        // A system error code is preferred, as it can be put in Russian; the writer's own text
        // serves when errno is 0. A call added before this line could change errno and so the
        // reason given.
        if (!result.saved) result.error = errno != 0 ? reason(errno) : error;
        return result;
    }
    // Reached only when all 999 names are taken; `saved` keeps its default of false.
    result.path = folder + "/ballistics-" + stamp + ".png";
    result.error = "все имена снимков этой секунды заняты";
    return result;
}
