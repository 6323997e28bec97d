#include "platform/atomic_file.h"

#include "platform/printable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace {

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file-size limit makes a write fail with EFBIG instead of ending the program, so that the
// temporary file can still be removed.
class file_size_signal_ignored {
  public:
    file_size_signal_ignored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &saved);
    }
    ~file_size_signal_ignored() { sigaction(SIGXFSZ, &saved, nullptr); }

  private:
    struct sigaction saved {};
};

// Moves the finished file to its name; with `keep`, only if no file has the name yet.
bool take_name(const char* from, const char* to, existing_file existing) {
    if (existing == existing_file::replace) return std::rename(from, to) == 0;
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without an exclusive rename: a hard link cannot take a name in use either.
    if (link(from, to) != 0) return false;
    unlink(from);
    return true;
}

} // namespace

write_outcome write_file_atomically(const std::string& path, existing_file existing,
                                    const file_writer& write, std::string& error) {
    const std::string name = printable(path, 200);
    auto fail = [&](const std::string& why, int cause) {
        error = name + ": " + why;
        errno = cause;
        return write_outcome::failed;
    };
    struct stat old {};
    if (lstat(path.c_str(), &old) == 0) {
        if (existing == existing_file::keep) return write_outcome::name_taken;
        if (!S_ISREG(old.st_mode)) return fail("not a regular file, so it is not replaced", EEXIST);
    } else if (errno != ENOENT) {
        return fail(std::strerror(errno), errno);
    }

    // Beside the file, so that the rename stays on one file system; created anew, never opened
    // over a file that is there.
    std::string temporary_name = folder_of(path) + "/.ballistics-XXXXXX";
    std::vector<char> temporary(temporary_name.begin(), temporary_name.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail(std::string("cannot create a file in its folder: ") + std::strerror(errno),
                    errno);
    // mkstemp makes the file private; the finished file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int failure = errno;
        close(fd);
        unlink(temporary.data());
        return fail(std::strerror(failure), failure);
    }
    std::string why;
    bool ok;
    int cause = 0;
    {
        const file_size_signal_ignored guard;
        ok = write(file, why);
        cause = errno;
        if (ok && (std::fflush(file) != 0 || std::ferror(file) || fsync(fileno(file)) != 0)) {
            cause = errno;
            why = std::strerror(cause);
            ok = false;
        }
    }
    if (std::fclose(file) != 0 && ok) {
        cause = errno;
        why = std::strerror(cause);
        ok = false;
    }
    if (ok && !take_name(temporary.data(), path.c_str(), existing)) {
        if (errno == EEXIST) {
            unlink(temporary.data());
            return write_outcome::name_taken;
        }
        cause = errno;
        why = std::strerror(cause);
        ok = false;
    }
    if (!ok) {
        unlink(temporary.data());
        return fail(why, cause);
    }
    // The new name itself reaches the disk with the folder.
    if (const int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY); folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return write_outcome::written;
}
