#include "platform/atomic_file.h"

#include "platform/printable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The signals that end a program from outside: a kill, Ctrl+C, a closed terminal.
constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

// The temporary file being written, for the signal handler to remove; null between writes.
std::atomic<const char*> pending_temporary{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);
struct sigaction before_write[std::size(ending_signals)];

// Removes the temporary file, then lets the signal end the program as it would have.
void remove_temporary_and_end(int signal) {
    if (const char* name = pending_temporary.load()) unlink(name);
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        if (ending_signals[i] == signal) sigaction(signal, &before_write[i], nullptr);
    raise(signal);
}

// While a file is written, a signal that ends the program first removes the temporary file,
// which would otherwise stay beside the target for good. A signal the program ignores, as
// under nohup, stays ignored; one blocked, as in the window, which takes them on a thread of
// its own and ends in its own time, is never handled here.
class temporary_removed_on_signals {
  public:
    temporary_removed_on_signals() {
        struct sigaction handler {};
        handler.sa_handler = remove_temporary_and_end;
        sigemptyset(&handler.sa_mask);
        for (const int signal : ending_signals) sigaddset(&handler.sa_mask, signal);
        for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
            sigaction(ending_signals[i], nullptr, &before_write[i]);
            if (before_write[i].sa_handler != SIG_IGN)
                sigaction(ending_signals[i], &handler, nullptr);
        }
    }
    ~temporary_removed_on_signals() {
        pending_temporary = nullptr;
        for (std::size_t i = 0; i < std::size(ending_signals); ++i)
            sigaction(ending_signals[i], &before_write[i], nullptr);
    }
};

// Creates the temporary file and names it for the handler in one step, which no signal comes
// between: a name mkstemp tried and found taken is never removed.
int create_temporary(char* name) {
    sigset_t ending, old;
    sigemptyset(&ending);
    for (const int signal : ending_signals) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &old);
    const int fd = mkstemp(name);
    const int failure = errno;
    if (fd >= 0) pending_temporary = name;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = failure;
    return fd;
}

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
    const bool replacing = lstat(path.c_str(), &old) == 0;
    if (replacing) {
        if (existing == existing_file::keep) return write_outcome::name_taken;
        if (!S_ISREG(old.st_mode)) return fail("not a regular file, so it is not replaced", EEXIST);
        // The rename would go past a file kept read-only, which its owner, or root, can write
        // in place only by changing its mode first.
        if ((old.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)
            return fail("read-only, so it is not replaced", EACCES);
    } else if (errno != ENOENT) {
        return fail(std::strerror(errno), errno);
    }

    // Beside the file, so that the rename stays on one file system; created anew, never opened
    // over a file that is there.
    std::string temporary_name = folder_of(path) + "/.ballistics-XXXXXX";
    std::vector<char> temporary(temporary_name.begin(), temporary_name.end());
    temporary.push_back('\0');
    const temporary_removed_on_signals removed_on_signals;
    const int fd = create_temporary(temporary.data());
    if (fd < 0)
        return fail(std::string("cannot create a file in its folder: ") + std::strerror(errno),
                    errno);
    // mkstemp makes the file private; the finished file gets the usual permissions, or the mode,
    // group and (for root) owner of the file it replaces. Where the group cannot be kept, the
    // user's own group gains nothing the old one had.
    if (replacing) {
        mode_t mode = old.st_mode & 0777;
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, uid_t(-1), old.st_gid) != 0)
            mode &= ~mode_t(070);
        fchmod(fd, mode);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }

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
