#pragma once
// Designer files in TOML (level tables and the like), read with bounds: a file is refused before
// the parser sees it when it is larger than a designer's file ever is, or nested deeper (tables,
// arrays, inline tables and dotted keys together) than any table needs, so a broken or hostile
// file is a clear message and never exhausts the stack or the memory.
#include <toml++/toml.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace th {

/// Largest designer file read, in bytes.
constexpr std::size_t max_toml_bytes = 4 * 1024 * 1024;
/// Deepest nesting accepted: brackets and braces open at once plus the dots of the key in hand.
constexpr int max_toml_depth = 32;

/// The table in `text`, a file named `name` in messages; nothing, with "name:line: problem" in
/// `error`, when the text is too large, too deep or not TOML.
std::optional<toml::table> parse_toml(std::string_view text, const std::string& name, std::string& error);
/// The table in the file at `path`; nothing, with the file and line in `error`, when it cannot be
/// read or is refused as by `parse_toml`.
std::optional<toml::table> read_toml_file(const std::filesystem::path& path, std::string& error);

} // namespace th
