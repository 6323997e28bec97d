#pragma once

#include "teacher/answer_key.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The teacher's list of pupils' ids, as a learning platform exports it, one id a line.

// A class list of any school fits many times over.
inline constexpr std::size_t longest_id_list = 1 << 20;

// The ids of a list's text: UTF-8 with or without a byte order mark, lines ended by LF, CR LF or
// CR, blank lines skipped. A list too long or with an id longer than a platform's (255 bytes) is
// refused with a reason in `error`.
std::optional<std::vector<std::string>> parse_pupil_ids(std::string_view text, std::string& error);

// Each pupil's line of the key: the id, then the variant the id gives with that variant's key.
// Ids are quoted safely: escaped where they hold control characters, and in CSV always in
// quotes and never read as a formula.
std::string answer_key_for(const std::vector<std::string>& ids, key_format format);
