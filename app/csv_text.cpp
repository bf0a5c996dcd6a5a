/*
 * Writes rows of strings as CSV records and reads them back one record at a time, with split
 * undoing the quoting that record applies through field.
 */
#include "app/csv_text.h"

namespace th {

std::string CsvText::field(std::string_view text) {
    // Only a comma, a quote or a line break forces quoting, so an empty field stays empty, while
    // a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvText::record(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        out += field(fields[i]);
    }
    return out + eol;
}

std::optional<std::vector<std::string>> CsvText::split(std::string_view line) {
    // LF goes before CR, since in the other order the CR of a CR LF end would stay in the last
    // field.
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string> out;
    size_t i = 0;
    while (true) {
        std::string f;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;; ++i) {
                if (i >= line.size()) return std::nullopt; // the quote is never closed
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        f += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                f += line[i];
            }
            if (i < line.size() && line[i] != ',')
                return std::nullopt; // text after the closing quote
        } else {
            const size_t end = std::min(line.find(',', i), line.size());
            f = std::string(line.substr(i, end - i));
            if (f.find('"') != std::string::npos) return std::nullopt;
            i = end;
        }
        out.push_back(std::move(f));
        // The end is tested before stepping over a comma, so "a," yields "a" and an empty field,
        // and an empty line yields one empty field.
        if (i >= line.size()) return out;
        ++i; // the comma
    }
}

} // namespace th
