#include "platform/app/toml_file.h"

#include "platform/core/local_file.h"

#include <fmt/format.h>

namespace th {

namespace {

/// The line where `text` first nests deeper than `limit`, or 0. Strings and comments are skipped
/// by the same rules the parser follows, so nothing can hide nesting inside something that only
/// looks like a string.
int too_deep(std::string_view text, int limit) {
    int line = 1;
    int open = 0; // brackets and braces not yet closed
    int dots = 0; // dots of the key (or number) in hand
    const size_t n = text.size();
    auto at = [&](size_t i, std::string_view s) { return text.substr(i, s.size()) == s; };
    for (size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            dots = 0;
            ++i;
            continue;
        }
        if (c == '#') {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            const bool basic = c == '"';
            const std::string_view fence = basic ? "\"\"\"" : "'''";
            if (at(i, fence)) {
                for (i += 3; i < n && !at(i, fence); ++i) {
                    if (text[i] == '\n') ++line;
                    if (basic && text[i] == '\\' && i + 1 < n) {
                        if (text[i + 1] == '\n') ++line;
                        ++i;
                    }
                }
                i += 3;
                // Up to two quotes right before the fence belong to the string.
                for (int extra = 0; extra < 2 && i < n && text[i] == c; ++extra)
                    ++i;
            } else {
                for (++i; i < n && text[i] != c && text[i] != '\n'; ++i)
                    if (basic && text[i] == '\\' && i + 1 < n && text[i + 1] != '\n') ++i;
                if (i < n && text[i] == c) ++i;
            }
            continue;
        }
        if (c == '[' || c == '{')
            ++open;
        else if ((c == ']' || c == '}') && open > 0)
            --open;
        else if (c == '.')
            ++dots;
        else if (c == '=' || c == ',')
            dots = 0;
        if (open + dots > limit) return line;
        ++i;
    }
    return 0;
}

} // namespace

std::optional<toml::table> parse_toml(std::string_view text, const std::string& name,
                                      std::string& error) {
    if (text.size() > max_toml_bytes) {
        error = fmt::format("{}: the file is larger than {} bytes", name, max_toml_bytes);
        return std::nullopt;
    }
    if (const int line = too_deep(text, max_toml_depth)) {
        error = fmt::format("{}:{}: nested deeper than {} levels of tables, arrays and dotted keys",
                            name, line, max_toml_depth);
        return std::nullopt;
    }
    try {
        return toml::parse(text, name);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        error = where.line ? fmt::format("{}:{}: {}", name, where.line, e.description())
                           : fmt::format("{}: {}", name, e.description());
        return std::nullopt;
    }
}

std::optional<toml::table> read_toml_file(const std::filesystem::path& path, std::string& error) {
    const LocalFileText file = read_local_file(path, max_toml_bytes);
    if (!file) {
        error = file.error;
        return std::nullopt;
    }
    return parse_toml(file.text, path.string(), error);
}

} // namespace th
