/*
 * Cuts a raw line into words in one pass from left to right. Besides each unquoted word, `parse`
 * keeps the offset where it ended in the raw line, and `rest` uses these offsets to return a tail
 * as typed. They stay valid because `text` is a prefix of the raw line.
 */
#include "app/script_line.h"

#include <utility>

namespace th {

namespace {
bool blank(char c) {
    // `\r` counts as blank so that a line ending in CRLF does not leave it on the last word.
    return c == ' ' || c == '\t' || c == '\r';
}
} // namespace

std::optional<ScriptLine> ScriptLine::parse(const std::string& raw, int number,
                                            std::string& error) {
    error.clear();
    ScriptLine line;
    line.number = number;
    std::vector<std::string> tokens;
    std::vector<size_t> ends;
    size_t i = 0;
    size_t end_of_text = 0;
    while (i < raw.size()) {
        if (blank(raw[i])) {
            ++i;
            continue;
        }
        if (raw[i] == '#') break;
        std::string token;
        if (raw[i] == '"') {
            ++i;
            bool closed = false;
            while (i < raw.size()) {
                const char c = raw[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before another character stays, so `"\d+"` gives `\d+`.
                if (c == '\\' && i < raw.size() && (raw[i] == '"' || raw[i] == '\\'))
                    token += raw[i++];
                else
                    token += c;
            }
            if (!closed) {
                // Command and words stay empty here, so the caller must test `error` before using
                // them.
                line.text = raw;
                error = "a quote is left open";
                return line;
            }
        } else {
            // A `#` starts a comment only where a word would start, so a pattern may hold one.
            while (i < raw.size() && !blank(raw[i]))
                token += raw[i++];
        }
        tokens.push_back(std::move(token));
        // For a quoted word this is past the closing quote: `say "a b" c` gives 3, 9 and 11.
        ends.push_back(i);
        end_of_text = i;
    }
    if (tokens.empty()) return std::nullopt;
    line.text = raw.substr(0, end_of_text);
    line.command = tokens.front();
    line.words.assign(tokens.begin() + 1, tokens.end());
    line.ends_ = std::move(ends);
    return line;
}

std::string ScriptLine::rest(size_t skip) const {
    // ends_[0] is the end of the command, ends_[k] the end of argument k.
    if (skip >= ends_.size()) return {};
    // In that example `rest(0)` starts at 3 and returns `"a b" c`, quotes included.
    size_t from = ends_[skip];
    while (from < text.size() && blank(text[from]))
        ++from;
    return text.substr(from);
}

} // namespace th
