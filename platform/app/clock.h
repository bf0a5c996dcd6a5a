#pragma once
// Today's date as the game sees it: the machine's clock, or a fixed date set for a run
// (`--date YYYY-MM-DD`) or a test. A fixed date is the same day in local time and in UTC.
#include <optional>
#include <string>
#include <string_view>

namespace th {

struct CalendarDay {
    int year = 1970;
    int month = 1; ///< 1 to 12
    int day = 1;   ///< day of the month, from 1
    int weekday = 4; ///< 0 = Sunday ... 6 = Saturday
};

class Clock {
  public:
    /// Today in the device's local time.
    static CalendarDay today_local();
    /// Today in UTC.
    static CalendarDay today_utc();
    /// Fixes today to `day` (its weekday is worked out); nullopt goes back to the machine's clock.
    static void set_today(std::optional<CalendarDay> day);
    /// The date fixed for this run, if any.
    static std::optional<CalendarDay> fixed();
    /// Reads "YYYY-MM-DD" as a real calendar day (with its weekday); nullopt when it is not one.
    static std::optional<CalendarDay> parse(std::string_view text);
    /// "YYYY-MM-DD".
    static std::string format(const CalendarDay& day);
};

} // namespace th
