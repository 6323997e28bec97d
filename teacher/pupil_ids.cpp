/*
 * Reads a list of ids and writes an answer key with one line per id. The text is split into ids,
 * or refused whole at the first broken limit with the reason in `error`. The ids then go, in the
 * order of the list, through variant_for_id to a variant, whose row is computed once and shared by
 * the ids that get it.
 */
#include "teacher/pupil_ids.h"

#include "lessons/variant_for_id.h"
#include "platform/printable.h"
#include "platform/text_file.h"
#include "teacher/csv.h"

#include <array>

namespace {

// A class list of any school fits many times over.
constexpr std::size_t longest_list = 1 << 20;
constexpr std::size_t most_ids = 10000;
constexpr std::size_t longest_id = 255;

std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    // Counts the bytes that do not continue a character (10xxxxxx): "ученик" is 12 bytes but 6
    // characters.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Quoted always, so that an id of digits stays the id it is.
std::string csv_field(const std::string& id) {
    return csv_text(printable(id, longest_id));
}

} // namespace

std::optional<std::vector<std::string>> parse_pupil_ids(std::string_view text, std::string& error) {
    if (text.size() > longest_list) {
        error = "longer than 1 MiB";
        return std::nullopt;
    }
    // Left in, the mark would become part of the first id.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> ids;
    for (std::size_t line = 1; !text.empty(); ++line) {
        // A line ends at LF, CR LF or a lone CR, as old Mac exports end theirs.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view id = text.substr(0, end);
        // CR LF must count as one ending: taken as two, it would add a blank line, skipped but
        // still counted, and the line number in the error would be wrong.
        const bool cr_lf = end != std::string_view::npos && text.substr(end, 2) == "\r\n";
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + (cr_lf ? 2 : 1));
        if (id.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (id.size() > longest_id) {
            error = "the id on line " + std::to_string(line) + " is longer than 255 bytes";
            return std::nullopt;
        }
        // Tested before adding, so exactly 10000 ids pass and the next one is refused; blank lines
        // do not count.
        if (ids.size() == most_ids) {
            error = "more than 10000 ids";
            return std::nullopt;
        }
        // Kept as written, blanks around it included; a repeated id stays and gets a line each
        // time.
        ids.emplace_back(id);
    }
    if (ids.empty()) {
        error = "no ids in it";
        return std::nullopt;
    }
    return ids;
}

std::optional<std::vector<std::string>> read_pupil_ids(const char* path, std::string& error) {
    std::string text;
    if (!read_text_file("--answer-key-for", path, longest_list, text, error)) return std::nullopt;
    auto ids = parse_pupil_ids(text, error);
    if (!ids) {
        // Only parsing errors get the source's name here; a failed read returned above with its
        // own message.
        const bool from_stdin = std::string_view(path) == "-";
        error = "--answer-key-for " + (from_stdin ? std::string("standard input") : quoted(path)) +
                ": " + error;
    }
    return ids;
}

std::string answer_key_for(const std::vector<std::string>& ids, key_format format) {
    // A class shares at most 99 variants; each variant's hits are sought once.
    std::array<std::optional<answer_key_row>, last_variant + 1> rows;
    // Fills a variant's slot on first use. The array never grows, so the returned reference stays
    // good; the variant must lie within 0 to last_variant.
    auto row = [&](int variant) -> const answer_key_row& {
        if (!rows[variant]) rows[variant] = make_answer_key_row(variant);
        return *rows[variant];
    };
    if (format == key_format::csv) {
        std::string text = "ученик" + std::string(1, csv_separator) + answer_key_heading(format);
        for (const std::string& id : ids)
            text +=
                csv_field(id) + csv_separator + answer_key_line(row(variant_for_id(id)), format);
        return text;
    }
    // The ids in a column as wide as the widest of them.
    const std::string heading = "ученик";
    // Measured on the printable form, the one written out, as escapes can make it longer than the
    // id.
    std::size_t width = characters(heading);
    for (const std::string& id : ids)
        width = std::max(width, characters(printable(id, longest_id)));
    auto padded = [&](const std::string& text) {
        // The unsigned subtraction cannot wrap, because `width` is the maximum over the heading
        // and every id padded here.
        return text + std::string(width - characters(text), ' ') + "  ";
    };
    std::string text = padded(heading) + answer_key_heading(format);
    for (const std::string& id : ids)
        text +=
            padded(printable(id, longest_id)) + answer_key_line(row(variant_for_id(id)), format);
    return text;
}
