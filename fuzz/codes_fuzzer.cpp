// Feeds the reader of the pupils' codes with the input as pasted text, and checks what it
// promises: the table and the CSV have the same rows with the same notes, both are UTF-8
// whatever bytes the text holds, the text read in two pieces reads as it does whole, and a code
// the lesson made, put on a line of its own in the text, reads back as what it holds.
//
// The input's first bytes give the class code, the cut between the pieces and the made code's
// results; the rest is the text.
#include "platform/cp866.h"
#include "teacher/read_codes.h"
#include "teacher/result_code.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t header = 8;

void check_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (next_utf8(text, at) == U'\uFFFD' && text.substr(start, at - start) != "\uFFFD")
            __builtin_trap();
    }
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Both have a heading, then a line a row; the table says so when there is none. A row's note in
// CSV is its last field, in quotes; the table's row ends with it.
void check_same_rows(std::string_view table, std::string_view csv, std::size_t count) {
    const auto rows = lines_of(table), csv_rows = lines_of(csv);
    if (csv_rows.size() != 1 + count || rows.size() != 1 + std::max<std::size_t>(count, 1))
        __builtin_trap();
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string_view line = csv_rows[i];
        if (!line.ends_with('"')) continue;
        const std::size_t open = line.find('"');
        if (open + 1 >= line.size()) __builtin_trap();
        if (!rows[i].ends_with(line.substr(open + 1, line.size() - open - 2))) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < header) return 0;
    const auto byte = [&](std::size_t i) { return int(data[i]); };
    const int class_code = 1000 + (byte(0) << 8 | byte(1)) % 999000;
    const std::string_view text(reinterpret_cast<const char*>(data) + header, size - header);

    code_reader whole(class_code);
    whole.read(text);
    const std::string table = whole.table(key_format::table);
    const std::string csv = whole.table(key_format::csv);
    check_utf8(table);
    check_utf8(csv);
    check_same_rows(table, csv, whole.row_count());

    // Cut between two characters, as the page cuts a paste.
    std::size_t cut = std::min(text.size(), std::size_t(byte(2) << 8 | byte(3)));
    while (cut > 0 && cut < text.size() && (text[cut] & 0xC0) == 0x80) --cut;
    code_reader pieces(class_code);
    pieces.read(text.substr(0, cut));
    pieces.read(text.substr(cut));
    if (pieces.table(key_format::csv) != csv) __builtin_trap();

    pupil_result made;
    made.pupil = 1 + byte(4) % 99;
    made.shots = byte(5) % (most_counted_shots + 1);
    made.hit = made.shots > 0 && (byte(6) & 1);
    made.solution_seen = byte(5) & 0x80;
    if (made.shots > 0)
        made.first_speed = (byte(6) << 8 | byte(7)) % (fastest_speed_hundredths + 1);
    made.minutes = byte(7) % 64;
    const std::string code = encode_result(class_code, made);
    code_reader with_code(class_code);
    with_code.read(text);
    with_code.read("\n" + code + "\n");
    const auto read = with_code.results();
    if (std::find(read.begin(), read.end(), made) == read.end()) __builtin_trap();
    return 0;
}
