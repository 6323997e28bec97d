/*
 * Follows a list of pupil ids from raw text to printed key: the text is split into ids, each id
 * picks a variant, and the variant's row comes out behind the id as CSV or as a table line.
 * Expected rows are built with variant_for_id and answer_key_line themselves, so what is pinned
 * here is the quoting, escaping and padding of ids, not the figures. Errors are compared whole, so
 * a reworded message fails a case. The command-line test writes its list to the temporary
 * directory.
 */
#include "lessons/variant_for_id.h"
#include "program/options.h"
#include "teacher/answer_key.h"
#include "teacher/pupil_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST(pupil_ids, are_read_one_a_line_as_a_platform_exports_them) {
    const struct {
        std::string text;
        std::vector<std::string> ids;
        const char* error; // nullptr when the list is good
    } cases[] = {
        {"ivanov\npetrova\n", {"ivanov", "petrova"}, nullptr},
        {"ivanov\r\npetrova", {"ivanov", "petrova"}, nullptr},
        // Old Mac exports end lines with a lone CR.
        {"ivanov\rpetrova\r\rsidorov\r", {"ivanov", "petrova", "sidorov"}, nullptr},
        {"ivanov\r\n\rpetrova\n\r", {"ivanov", "petrova"}, nullptr},
        // A spreadsheet's export often starts with a byte order mark and ends in blank lines.
        {"\xEF\xBB\xBFivanov\r\n\r\n \t\n\npetrova\r\n\r\n", {"ivanov", "petrova"}, nullptr},
        {"Иванова Анна\n", {"Иванова Анна"}, nullptr},
        {std::string(255, 'a'), {std::string(255, 'a')}, nullptr},
        {"a\n" + std::string(256, 'b'), {}, "the id on line 2 is longer than 255 bytes"},
        {"", {}, "no ids in it"},
        {"\r\n \n", {}, "no ids in it"},
        {std::string((1 << 20) + 1, 'a'), {}, "longer than 1 MiB"},
    };
    for (const auto& c : cases) {
        // Cut to 40 bytes, or the case over 1 MiB would fill the failure report.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        const auto ids = parse_pupil_ids(c.text, error);
        // Stops the test on a mismatch, because the branches below rely on it: an unexpected
        // failure would compare the error with a null pointer.
        ASSERT_EQ(ids.has_value(), c.error == nullptr) << error;
        if (ids)
            EXPECT_EQ(*ids, c.ids);
        else
            EXPECT_EQ(error, c.error);
    }
    std::string many;
    // Counting from 0 to 10000 inclusive gives 10001 ids, one too many. They take under 50 kB, so
    // it is the limit on ids that refuses them and not the one on size.
    for (int i = 0; i <= 10000; ++i) many += std::to_string(i) + "\n";
    std::string error;
    EXPECT_FALSE(parse_pupil_ids(many, error));
    EXPECT_EQ(error, "more than 10000 ids");
}

TEST(pupil_ids, give_each_pupil_the_key_of_the_variant_the_id_gives) {
    const std::vector<std::string> ids = {"ivanov", "Иванова", "=1+2", "a\"b;c", "x\x1b[2J"};
    const std::string csv = answer_key_for(ids, key_format::csv);
    const std::string table = answer_key_for(ids, key_format::table);
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "ученик;" + answer_key_heading(key_format::csv));
    // The id is passed twice, as printed and as read, because the variant comes from the raw id:
    // "=1+2" picks it, though the line shows "'=1+2".
    auto csv_line = [&](const std::string& quoted, const std::string& id) {
        return quoted + ";" +
               answer_key_line(make_answer_key_row(variant_for_id(id)), key_format::csv);
    };
    // Quoted always, a formula's first character made text, control characters escaped.
    for (const std::string& line :
         {csv_line("\"ivanov\"", "ivanov"), csv_line("\"Иванова\"", "Иванова"),
          csv_line("\"'=1+2\"", "=1+2"), csv_line("\"a\"\"b;c\"", "a\"b;c"),
          csv_line("\"x\\x1b[2J\"", "x\x1b[2J")})
        EXPECT_NE(csv.find(line), std::string::npos) << line;
    EXPECT_EQ(csv.find('\x1b'), std::string::npos);
    EXPECT_EQ(table.find('\x1b'), std::string::npos);
    // The table's key starts in one column on every line, however long the id in characters.
    const std::string ivanov_key =
        answer_key_line(make_answer_key_row(variant_for_id("ivanov")), key_format::table);
    EXPECT_NE(table.find("ivanov    " + ivanov_key), std::string::npos) << table;
    // The key starts after ten characters: "ivanov" has six and gets four blanks, "Иванова" has
    // seven and gets three. In bytes "Иванова" is already fourteen long, so padding counted in
    // bytes would not pass.
    EXPECT_NE(table.find("Иванова   "), std::string::npos) << table;
    EXPECT_NE(table.find("ученик    " + answer_key_heading(key_format::table)), std::string::npos);
}

TEST(pupil_ids, come_from_a_file_named_on_the_command_line) {
    const auto list = std::filesystem::temp_directory_path() / "ballistics-pupil-ids.txt";
    // The unnamed stream is closed at the end of this statement, so the list is complete on disk
    // before parse_options opens it.
    std::ofstream(list) << "ivanov\r\npetrova\r\n";
    // Must outlive the cases, which keep pointers into it.
    const std::string path = list.string();
    const struct {
        std::vector<const char*> args;
        const char* error; // nullptr when the line is good
    } cases[] = {
        {{"--answer-key-for", path.c_str()}, nullptr},
        {{"--answer-key-for", path.c_str(), "--csv"}, nullptr},
        {{"--answer-key-for"}, "--answer-key-for needs a value"},
        {{"--answer-key-for", ""}, "--answer-key-for needs a file name"},
        {{"--answer-key-for", "/nonexistent/\x1b[2J"},
         "--answer-key-for \"/nonexistent/\\x1b[2J\": No such file or directory"},
        {{"--answer-key-for", "--csv"},
         "--answer-key-for needs a file name, not the option \"--csv\" (a file whose name starts "
         "with - goes after --)"},
        {{"--answer-key-for", path.c_str(), "--answer-key", "1-3"},
         "--answer-key, --answer-key-for, --cards and --read-codes are separate runs of the "
         "program"},
        {{"--answer-key-for", path.c_str(), "--headless"},
         "--answer-key-for runs no lesson and takes no other options but --csv"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"ballistics"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto o = parse_options(int(argv.size()), argv.data(), error);
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        ASSERT_EQ(o.has_value(), c.error == nullptr) << error;
        if (o)
            EXPECT_EQ(*o->pupil_ids, (std::vector<std::string>{"ivanov", "petrova"}));
        else
            EXPECT_EQ(error, c.error);
    }
    // Removed after the loop, since the good cases read the file again on each run.
    std::filesystem::remove(list);
}
