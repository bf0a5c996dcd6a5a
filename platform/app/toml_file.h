#pragma once
// Designer files in TOML (level tables and the like), read with bounds: a file is refused before
// the parser sees it when it is larger than a designer's file ever is, or nested deeper (tables,
// arrays, inline tables and dotted keys together) than any table needs, so a broken or hostile
// file is a clear message and never exhausts the stack or the memory.
#include "platform/core/local_file.h"

#include <toml++/toml.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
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
std::optional<toml::table> parse_toml(std::string_view text, const std::string& name,
                                      std::string& error);
/// The table in the file at `path`; nothing, with the file and line in `error`, when it cannot be
/// read or is refused as by `parse_toml`.
std::optional<toml::table> read_toml_file(const std::filesystem::path& path, std::string& error);

/// What `make(table, file name, error)` builds from the table in the file at `path`, shared
/// read-only by every caller: the file is read each time (at its size), but parsed and built only
/// when its bytes differ from the last time. Nothing, with `error`, as `read_toml_file` or `make`
/// says (a failure is not kept: it is said again on every call).
template <class T, class Make>
std::shared_ptr<const T> shared_toml_value(const std::filesystem::path& path, std::string& error,
                                           Make make) {
    struct Kept {
        std::string text;
        std::shared_ptr<const T> value;
    };
    static std::mutex lock;
    static std::map<std::string, Kept, std::less<>> kept;
    LocalFileText file = read_local_file(path, max_toml_bytes);
    if (!file) {
        error = file.error;
        return nullptr;
    }
    const std::string name = path.string();
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = kept.find(name); it != kept.end() && it->second.text == file.text)
        return it->second.value;
    const std::optional<toml::table> table = parse_toml(file.text, name, error);
    if (!table) return nullptr;
    std::optional<T> made = make(*table, name, error);
    if (!made) return nullptr;
    auto value = std::make_shared<const T>(std::move(*made));
    kept[name] = Kept{std::move(file.text), value};
    return value;
}

} // namespace th
