#pragma once
// The comma-separated tables a study writes and reads: fields quoted where they hold a comma, a
// quote or a line break (a quote written twice), records ended by CR LF, as every spreadsheet and
// csv library reads them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class CsvText {
  public:
    /// The end of every record.
    static constexpr const char* eol = "\r\n";
    /// `text` as one field: as it stands, or quoted when it must be.
    static std::string field(std::string_view text);
    /// The fields joined into one record, its end included.
    static std::string record(const std::vector<std::string>& fields);
    /// The fields of one record (its end, LF or CR LF, already taken off or not); nothing when a
    /// quoted field is left open or a quote stands inside a plain field.
    static std::optional<std::vector<std::string>> split(std::string_view line);
};

} // namespace th
