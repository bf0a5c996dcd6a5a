#pragma once
// One line of a script, split into its command and arguments. Arguments are separated by blanks;
// an argument in double quotes may hold blanks (`"Player/Main Camera/FpsPlayer"`), with `\"` and
// `\\` for a quote and a backslash inside it. A `#` outside quotes starts a comment.
#include <optional>
#include <string>
#include <vector>

namespace th {

class ScriptLine {
  public:
    /// Splits `text` (line `number` of its script). Returns nothing for a blank or comment line;
    /// `error` is set when a quote is left open.
    static std::optional<ScriptLine> parse(const std::string& text, int number, std::string& error);

    int number = 0;
    /// The line as written, without its comment and trailing blanks.
    std::string text;
    std::string command;
    /// The arguments, unquoted.
    std::vector<std::string> words;
    /// Everything after the first `skip` arguments, as written (for texts that run to the end of
    /// the line).
    std::string rest(size_t skip) const;

  private:
    /// Where each argument ends in `text`.
    std::vector<size_t> ends_;
};

} // namespace th
