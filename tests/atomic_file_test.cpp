/*
 * Runs write_file_atomically against a real folder and checks what is left on disk after success,
 * a failing writer, a taken name, a target that may not be replaced, and a signal in mid-write.
 * Each test gets an empty folder from the fixture, lays out older files with put, passes a writer
 * callback and then reads the outcome, the error text and the contents. The count of the folder's
 * entries matters as much as the contents, since a temporary file left behind shows up only there.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, in the temporary folder, removed afterwards.
class atomic_file : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the name has to be a writable string, and folder
        // is set from it only afterwards.
        std::string name = (fs::temp_directory_path() / "ballistics-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const char* name) const { return (folder / name).string(); }
    std::size_t files() const {
        // Counts every entry, of whatever kind, so a leftover temporary file raises the number
        // even when the target itself is right.
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    }

    fs::path folder;
};

// A file that cannot be opened reads as empty text, so a missing file and an empty one look the
// same here.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next line of a test runs.
void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The callback keeps the pointer and not a copy, so the text must outlive it; the string literals
// passed here do.
file_writer writing(const char* text) {
    return [text](std::FILE* file, std::string&) { return std::fputs(text, file) >= 0; };
}

// Writes a part of the file and then fails, as a full disk would.
bool failing_half_way(std::FILE* file, std::string& error) {
    std::fputs("half a pic", file);
    // Flushing pushes the partial text out of the stream's buffer, so that the failure comes with
    // bytes already in the file.
    std::fflush(file);
    error = "No space left on device";
    return false;
}

} // namespace

TEST_F(atomic_file, writes_a_new_file_with_the_usual_permissions) {
    std::string error;
    ASSERT_EQ(
        write_file_atomically(path("a.png"), existing_file::replace, writing("picture"), error),
        write_outcome::written)
        << error;
    EXPECT_EQ(contents(path("a.png")), "picture");
    EXPECT_EQ(files(), 1u);
    // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat written {};
    ASSERT_EQ(stat(path("a.png").c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0666 & ~mask);
}

TEST_F(atomic_file, replaces_an_older_file_only_once_the_new_one_is_whole) {
    put(path("a.png"), "old picture");
    std::string error;
    EXPECT_EQ(write_file_atomically(path("a.png"), existing_file::replace, failing_half_way, error),
              write_outcome::failed);
    // The writer gives only the reason; the path in front of it is added by write_file_atomically.
    EXPECT_EQ(error, path("a.png") + ": No space left on device");
    EXPECT_EQ(contents(path("a.png")), "old picture");
    EXPECT_EQ(files(), 1u);
    EXPECT_EQ(write_file_atomically(path("a.png"), existing_file::replace, writing("new"), error),
              write_outcome::written);
    EXPECT_EQ(contents(path("a.png")), "new");
    EXPECT_EQ(files(), 1u);
}

TEST_F(atomic_file, leaves_a_taken_name_alone_when_asked_to_keep_it) {
    put(path("a.png"), "old picture");
    std::string error;
    EXPECT_EQ(write_file_atomically(path("a.png"), existing_file::keep, writing("new"), error),
              write_outcome::name_taken);
    EXPECT_EQ(contents(path("a.png")), "old picture");
    EXPECT_EQ(write_file_atomically(path("b.png"), existing_file::keep, writing("new"), error),
              write_outcome::written);
    EXPECT_EQ(contents(path("b.png")), "new");
    EXPECT_EQ(files(), 2u);
}

TEST_F(atomic_file, replaces_nothing_but_a_regular_file) {
    fs::create_directory(path("folder"));
    put(path("target"), "kept");
    fs::create_symlink(path("target"), path("link"));
    // The three names stand for a directory, a symbolic link to a regular file, and a path whose
    // parent folder does not exist.
    for (const char* name : {"folder", "link", "no/such/folder/a.png"}) {
        std::string error;
        EXPECT_EQ(write_file_atomically(path(name), existing_file::replace, writing("new"), error),
                  write_outcome::failed)
            << name;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the error begins with the path.
        EXPECT_EQ(error.rfind(path(name) + ": ", 0), 0u) << error;
    }
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_TRUE(fs::is_symlink(path("link")));
    // Had the write gone through the link, the link would still be there but the target would hold
    // "new". The three entries counted next are the folder, the target and the link.
    EXPECT_EQ(contents(path("target")), "kept");
    EXPECT_EQ(files(), 3u);
}

TEST_F(atomic_file, replaces_a_file_only_if_it_may_be_written_and_keeps_its_mode) {
    // The modes that are refused, 0444 and 0400, lack the owner's write bit. Those that are
    // replaced differ from one another, so a new file given one fixed mode would fail some of
    // them.
    const struct {
        mode_t mode;
        bool replaced;
    } cases[] = {
        {0640, true}, {0600, true}, {0664, true}, {0755, true}, {0444, false}, {0400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        put(path("cards.html"), "old");
        fs::permissions(path("cards.html"), fs::perms(c.mode));
        std::string error;
        const auto outcome = write_file_atomically(path("cards.html"), existing_file::replace,
                                                   writing("new"), error);
        struct stat after {};
        ASSERT_EQ(stat(path("cards.html").c_str(), &after), 0);
        // The mode must be unchanged in both outcomes: carried over to the new file when replaced,
        // left alone when refused.
        EXPECT_EQ(after.st_mode & 0777, c.mode);
        EXPECT_EQ(contents(path("cards.html")), c.replaced ? "new" : "old");
        EXPECT_EQ(outcome, c.replaced ? write_outcome::written : write_outcome::failed);
        if (!c.replaced) {
            EXPECT_EQ(error, path("cards.html") + ": read-only, so it is not replaced");
        }
        EXPECT_EQ(files(), 1u);
        // Without this the next put could not open the read-only file that the 0444 case leaves
        // behind.
        fs::remove(path("cards.html"));
    }
}

// Each child is forked where the test stands and shares its folder: one started afresh would make
// a folder of its own and, killed by the signal, leave it behind.
TEST_F(atomic_file, removes_its_temporary_file_when_a_signal_ends_the_program) {
    put(path("a.png"), "old picture");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // The signal comes half way through the writing.
        const auto interrupted = [&] {
            // A child inherits ignored signals, and with one ignored raise would return and the
            // child would live on. The default action makes sure the signal ends it.
            std::signal(signal, SIG_DFL);
            std::string error;
            write_file_atomically(
                path("a.png"), existing_file::replace,
                [signal](std::FILE* file, std::string&) {
                    std::fputs("half a pic", file);
                    std::fflush(file);
                    raise(signal);
                    return true;
                },
                error);
        };
        // The statement runs in the child, and the parent goes on once that has died. If
        // interrupted() returned instead, the expectation would fail.
        EXPECT_EXIT(interrupted(), ::testing::KilledBySignal(signal), "") << strsignal(signal);
        EXPECT_EQ(contents(path("a.png")), "old picture");
        EXPECT_EQ(files(), 1u) << strsignal(signal);
    }
    // After a write the program's own handling of the signals is back.
    struct sigaction before {
    }, after{};
    // With no new action given, sigaction only reports the current one, so the handler is read
    // before and after the write without being changed.
    sigaction(SIGTERM, nullptr, &before);
    std::string error;
    write_file_atomically(path("a.png"), existing_file::replace, writing("new"), error);
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}
