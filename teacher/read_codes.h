#pragma once

#include "teacher/answer_key.h"
#include "teacher/result_code.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Reads the codes in pasted text, piece by piece, so that a page can read a long paste between
// its frames and a file is read without a second copy.
//
// A code is ten characters of the code's alphabet (or letters and digits that may be a typo of
// one; lower case and the look-alikes the code reads are taken too) as 4, 4 and 2, its groups
// joined directly or by any run of blanks, tabs, "_", ".", "·", dashes and hyphens; invisible
// format characters (zero-width spaces, soft hyphens, direction marks) count for nothing,
// inside a group too. Ten such characters read wherever they stand, glued to a word or to other
// letters and digits, when their check and their class say they are a code; ten that do not read
// are noted only when they stand apart from other letters and digits and look like a code: with
// their groups apart or a digit among them, and not written in Cyrillic letters alone. So are
// three groups apart with a digit among them that are a code's with one character missing or
// one too many. Bytes that are not UTF-8 are no characters.
class code_reader {
  public:
    explicit code_reader(int class_code) : class_code(class_code) {}

    // The next piece of the text, cut between two characters.
    void read(std::string_view piece);

    // The text ending here, one row a code read, a code pasted twice once: №, вариант, попал,
    // выстрелов, первая скорость, ответ, минут, замечание, sorted by the pupil's number; the
    // codes that do not read after them, with an empty number and a note that says why and
    // shows the code's characters as written, its groups joined by dashes. The note also tells
    // of a solution open before the first hit and of a number that comes with two different
    // codes.
    std::string table(key_format format);
    // The same rows, the first `most_rows` of them, as an HTML table for the page, its cells
    // those of the CSV; a code that does not read has its note across the row.
    std::string html(std::size_t most_rows);

    // The codes read so far that read, in the order pasted, each once.
    std::vector<pupil_result> results() const;
    // The table's rows so far.
    std::size_t row_count() const { return rows.size(); }

  private:
    // A character that may be one of a code's: its place in the alphabet, or -1 for a letter or
    // digit the alphabet lacks; its UTF-8 as written.
    struct code_character {
        int value;
        bool digit, latin;
        // Whether a visible separator stands between it and the character before.
        bool after_gap;
        char written[4];
        unsigned char written_size;
    };
    struct row {
        std::optional<pupil_result> result; // nothing for a code that does not read
        std::string note;
    };

    // The text's end: no letter or digit follows the last characters.
    void end_text() { take_character(U'\n', "\n"); }
    // Calls `f` with each row as the teacher reads it: by number, a number's codes in the order
    // pasted, then the codes that do not read; its cells as the table shows them, numbers with a
    // point, and whether it read.
    template <class F> void each_shown_row(F f) const;
    void take_character(char32_t c, std::string_view written);
    // Whether the ten characters held are taken as a code, read or noted; `touched_after` says
    // whether a letter or digit follows them directly.
    bool take_held(bool touched_after);
    void add(const std::string& spelling, const decoded_result& got, const std::string& shown);
    // Notes the last three groups of letters and digits when they stand apart and are a code's
    // with a character missing or one too many, as 4-4-1 or 4-5-2, and no code read in them.
    void take_near_miss();

    int class_code;
    // The last ten characters that may start a code, and whether a letter or digit stands
    // directly before the first.
    code_character held[10];
    std::size_t held_count = 0;
    bool first_touched = false;
    // Since the last character that was not invisible: a separator, and whether that character
    // was a letter or a digit.
    bool gap = false;
    bool after_word = false;

    // The last groups of letters and digits joined by separators, the last one still open
    // while `in_group`; and how many codes were taken, read or noted.
    struct code_group {
        std::size_t size;
        bool digit, latin;
        bool apart_before; // no letter or digit directly before it
        std::size_t taken_before;
        std::string written; // as long as a group of a code with one too many
    };
    code_group groups[3];
    std::size_t group_count = 0;
    bool in_group = false;
    std::size_t taken = 0;

    std::vector<row> rows;
    std::unordered_set<std::string> seen;
};

// The table of the codes in the whole text, as code_reader reads it, and its HTML.
std::string read_codes(int class_code, std::string_view text, key_format format);
std::string read_codes_html(int class_code, std::string_view text);
