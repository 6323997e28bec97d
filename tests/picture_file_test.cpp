/*
 * Checks where pictures are saved and how a new picture file is named and written, using real
 * files and environment variables. Each test that touches the disk works in a scratch_folder, and
 * scoped_variable points HOME and XDG_CONFIG_HOME at it, so the user's own settings are neither
 * read nor changed. Objects are destroyed in reverse order, so the variables are restored before
 * the folders go.
 */
#include "platform/new_picture_file.h"
#include "platform/pictures_folder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of its own for one test, removed afterwards.
struct scratch_folder {
    fs::path path;
    scratch_folder() {
        std::string name = (fs::temp_directory_path() / "ballistics-test-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so it needs a buffer it may
        // change.
        path = mkdtemp(name.data());
    }
    ~scratch_folder() { fs::remove_all(path); }
};

std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sets an environment variable for one scope, or unsets it given nothing.
struct scoped_variable {
    std::string name;
    // Empty means that the variable was not set at all, which is restored differently from one set
    // to an empty string. The text is copied because the pointer from getenv may not survive the
    // next setenv.
    std::optional<std::string> old;
    scoped_variable(std::string n, const char* value) : name(std::move(n)) {
        if (const char* was = std::getenv(name.c_str())) old = was;
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }
    // Puts back what this object found, so two of them for one variable may be nested, as with
    // HOME in the fallback test.
    ~scoped_variable() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

} // namespace

TEST(pictures_folder, takes_only_home_relative_or_absolute_folders_and_expands_nothing) {
    // Among the accepted lines, the third shows that leading spaces and a trailing carriage return
    // are allowed, the fourth that the last setting wins, and the fifth that escaped quotes lose
    // their backslashes.
    const struct {
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
        {"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n  XDG_PICTURES_DIR=\"$HOME/Снимки\"\r\n",
         "/home/u/Снимки"},
        {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},
        {"XDG_PICTURES_DIR=\"/a \\\"quoted\\\" name\"", "/a \"quoted\" name"},
        {"XDG_DOCUMENTS_DIR=\"/docs\"", std::nullopt},
        // switched off, relative, unquoted or followed by more
        {"XDG_PICTURES_DIR=\"$HOME\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
        {"XDG_PICTURES_DIR=\"/a\"; rm -rf /b", std::nullopt},
        {"XDG_PICTURES_DIR=\"/open", std::nullopt},
        // what a shell would expand or run
        {"XDG_PICTURES_DIR=\"$(rm -rf ~)/x\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"/a/`id`\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$USER/x\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEDIR/x\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"/a/$HOME\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"\\$HOME/x\"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(xdg_pictures_dir(c.text, "/home/u"), c.folder) << c.text;
    // With no home directory known, a folder relative to $HOME cannot be resolved and must not
    // turn into /P.
    EXPECT_EQ(xdg_pictures_dir("XDG_PICTURES_DIR=\"$HOME/P\"", ""), std::nullopt);
}

TEST(pictures_folder, falls_back_to_pictures_in_home_then_to_the_current_folder) {
    const scratch_folder home;
    const scoped_variable set_home("HOME", home.path.c_str());
    const scoped_variable no_config("XDG_CONFIG_HOME", nullptr);

    // Named in user-dirs.dirs and missing: made.
    fs::create_directory(home.path / ".config");
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // pictures_folder reads it.
    std::ofstream(home.path / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Снимки\"\n";
    EXPECT_EQ(pictures_folder(), (home.path / "Снимки").string());
    EXPECT_TRUE(fs::is_directory(home.path / "Снимки"));

    // Named but impossible to make, under a file: ~/Pictures, made.
    std::ofstream(home.path / "file") << "x";
    std::ofstream(home.path / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/file/P\"\n";
    EXPECT_EQ(pictures_folder(), (home.path / "Pictures").string());
    EXPECT_TRUE(fs::is_directory(home.path / "Pictures"));

    // $XDG_CONFIG_HOME is read instead of ~/.config.
    const scratch_folder config;
    const scoped_variable set_config("XDG_CONFIG_HOME", config.path.c_str());
    // Here the home folder is named by its absolute path and accepted, although the literal
    // "$HOME" counts as switched off.
    std::ofstream(config.path / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << home.path.string() << "\"\n";
    EXPECT_EQ(pictures_folder(), home.path.string());

    // No usable home: the current folder, by its whole name.
    const scoped_variable relative_home("HOME", "somewhere");
    // Needed because the variable still points at the config folder, whose file names a usable
    // absolute folder and would be found first.
    const scoped_variable no_config_again("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(pictures_folder(), fs::current_path().string());
}

TEST(pictures_folder, reads_user_dirs_only_from_a_small_regular_file) {
    const scratch_folder home;
    const scoped_variable set_home("HOME", home.path.c_str());
    const scoped_variable set_config("XDG_CONFIG_HOME", home.path.c_str());
    // One folder serves as both home and config folder, so the outcome shows whether the file was
    // read: Снимки if it was, Pictures if not.
    const fs::path settings = home.path / "user-dirs.dirs", named = home.path / "Снимки";
    const std::string line = "XDG_PICTURES_DIR=\"$HOME/Снимки\"\n";
    const struct {
        const char* what;
        std::function<void()> make;
        bool read;
    } cases[] = {
        {"a file", [&] { std::ofstream(settings) << line; }, true},
        {"a link to a file",
         [&] {
             std::ofstream(home.path / "elsewhere") << line;
             fs::create_symlink(home.path / "elsewhere", settings);
         },
         true},
        {"a file of 64 KiB",
         [&] { std::ofstream(settings) << std::string(65535 - line.size(), '#') << '\n'
                                       << line; },
         true},
        // Once these froze F12 for good or took all the memory there is.
        {"a FIFO", [&] { mkfifo(settings.c_str(), 0600); }, false},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", settings); }, false},
        {"a folder", [&] { fs::create_directory(settings); }, false},
        {"a file over 64 KiB",
         [&] { std::ofstream(settings) << std::string(65537, '#') << '\n'
                                       << line; }, false},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left, since the next may need a different kind of file
        // under the same name. For a link, remove_all deletes the link and not its target.
        fs::remove_all(settings);
        fs::remove_all(named);
        c.make();
        EXPECT_EQ(pictures_folder(), (home.path / (c.read ? "Снимки" : "Pictures")).string())
            << c.what;
    }
}

TEST(new_picture_file, never_writes_over_a_file_and_says_why_it_saved_nothing) {
    const scratch_folder folder;
    const std::string stamp = "2026-01-02-030405", first = folder.path / ("ballistics-" + stamp);
    const std::vector<std::uint32_t> pixels = {0xFF102030, 0xFF405060, 0xFF708090,
                                               0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};
    // Takes the plain name for this second, so the first save must move on to -2 and the next to
    // -3.
    std::ofstream(first + ".png") << "a teacher's file";

    const saved_file saved = save_new_picture(folder.path, stamp, pixels.data(), 3, 2);
    ASSERT_TRUE(saved.saved) << saved.error;
    EXPECT_EQ(saved.path, first + "-2.png");
    EXPECT_EQ(file_text(first + ".png"), "a teacher's file");
    EXPECT_EQ(save_new_picture(folder.path, stamp, pixels.data(), 3, 2).path, first + "-3.png");

    // The picture itself: 3 × 2, RGB, the pixels as given.
    png_image image{};
    // libpng refuses the structure unless the version is filled in before the first call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, saved.path.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    // Set after the header is read, because that call stores the file's own format here, and
    // before PNG_IMAGE_SIZE, which works out the buffer from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr));
    EXPECT_EQ(bytes[0], 0x10);
    // Byte 11 is 3 × 3 + 2, the blue of the fourth pixel, 0xFFA0B0C0. That pixel starts the second
    // row, so this checks the row order as well as the channels.
    EXPECT_EQ(bytes[11], 0xC0);

    // Every name of the second taken: nothing written, and the reason given.
    for (int n = 4; n < 1000; ++n) std::ofstream(first + "-" + std::to_string(n) + ".png");
    const auto files = std::distance(fs::directory_iterator(folder.path), {});
    const saved_file full = save_new_picture(folder.path, stamp, pixels.data(), 3, 2);
    EXPECT_FALSE(full.saved);
    EXPECT_EQ(full.error, "все имена снимков этой секунды заняты");
    // An equal count shows that the failed save left no partial or temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), {}), files);

    const saved_file missing =
        save_new_picture(folder.path / "missing", stamp, pixels.data(), 3, 2);
    EXPECT_FALSE(missing.saved);
    EXPECT_EQ(missing.error, "нет такой папки");
}

TEST(new_picture_file, says_in_russian_that_a_picture_is_over_the_file_size_limit) {
    const scratch_folder folder;
    std::vector<std::uint32_t> pixels(64 * 64);
    // The multiplication scatters the values over all 32 bits, so the 64 × 64 picture compresses
    // badly and its PNG cannot fit in the 1024 bytes allowed below.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i * 2654435761u);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; an ordinary process could not raise the hard one again.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const saved_file saved = save_new_picture(folder.path, "stamp", pixels.data(), 64, 64);
    // Restored before any check, because the limit covers the whole process and would also apply
    // to a report the test run writes to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved.saved);
    EXPECT_EQ(saved.error, "снимок больше, чем позволено файлу");
    EXPECT_TRUE(fs::is_empty(folder.path));
}
