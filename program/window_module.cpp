#include "program/window_module.h"

#include "platform/printable.h"
#include "platform/window/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#ifndef BALLISTICS_MODULE_FOLDER
#define BALLISTICS_MODULE_FOLDER "."
#endif
#ifndef BALLISTICS_RPM_MODULE_FOLDER
#define BALLISTICS_RPM_MODULE_FOLDER BALLISTICS_MODULE_FOLDER
#endif

namespace {

// The folder of the running program itself, never the current folder or one the environment
// names, so that no one can slip another module in.
std::string program_folder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string exe(path, std::size_t(length));
    return exe.substr(0, exe.rfind('/'));
}

} // namespace

std::unique_ptr<backend> open_window(const window_settings& settings, std::string& error) {
    const std::string folder = program_folder();
    if (folder.empty()) {
        error = "cannot find the program's own folder to load the window from";
        return nullptr;
    }
    // Beside the program in the build folder; installed, in the program's folder under lib, where
    // the .deb puts it, or under the rpm family's library folder. A module that is in none is
    // reported at the .deb's place.
    std::string path = folder + '/' + window_module_name;
    for (const char* under : {BALLISTICS_RPM_MODULE_FOLDER, BALLISTICS_MODULE_FOLDER})
        if (access(path.c_str(), F_OK) != 0) path = folder + '/' + under + '/' + window_module_name;
    // Loaded for good: the backend's code must outlive it, up to the program's end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // The reason names the module's path, which is the program's own folder, named by
        // whoever installed it.
        error = "cannot load the window (" + printable(dlerror(), 300) +
                "); use --headless to run without one";
        return nullptr;
    }
    const auto entry = reinterpret_cast<open_window_entry>(dlsym(module, window_module_entry));
    if (!entry) {
        error = "the window module is broken (" + printable(dlerror(), 300) + ")";
        return nullptr;
    }
    return std::unique_ptr<backend>(entry(&settings, &error));
}
