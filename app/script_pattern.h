#pragma once
// A script's pattern (the rest of a line in expect-log, expect-text-match and the like): a regular
// expression in the usual Perl and ECMAScript syntax, matched with a bound on the work, so a
// pattern that backtracks without end, such as (.*.*)*zzzz, fails its command instead of
// hanging the script.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace th {

class ScriptPattern {
  public:
    /// Most backtracking steps one match may take.
    static constexpr unsigned max_steps = 1'000'000;

    /// The pattern of `text`, or nullopt with the reason in `error`.
    static std::optional<ScriptPattern> compile(const std::string& text, std::string& error);

    /// True when `subject` holds a match; nullopt when finding out would take more than
    /// `max_steps`.
    std::optional<bool> search(std::string_view subject) const;

  private:
    struct Code;
    std::shared_ptr<Code> code_;
};

} // namespace th
