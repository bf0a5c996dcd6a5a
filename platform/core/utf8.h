#pragma once
// UTF-8 checks shared by every reader of outside text (saved strings, language files).
#include <cstddef>
#include <string_view>

namespace th {

/// Length of the valid UTF-8 sequence at the start of `s` (1 to 4), or 0 when it is not valid:
/// overlong forms, surrogates and code points above U+10FFFF are not valid.
size_t utf8_sequence_length(std::string_view s);
/// Byte offset of the first byte that is not part of valid UTF-8, or npos when all of `s` is.
size_t first_invalid_utf8(std::string_view s);

} // namespace th
