#pragma once
// Today's date as the game sees it: the machine's clock, or a fixed date set for a run
// (`--date YYYY-MM-DD`) or a test. A fixed date is the same day in local time and in UTC.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace th {

struct CalendarDay {
    int year = 1970;
    int month = 1;   ///< 1 to 12
    int day = 1;     ///< day of the month, from 1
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

    /// The time of day now: the machine's clock, or, while a run keeps a clock of its own (a
    /// recorded or replayed run), that run's start plus the running engine's real time, so a
    /// replay stamps its lines as the run it repeats did.
    static std::chrono::system_clock::time_point now();
    /// Starts the run's own clock at `unix_seconds`; nullopt goes back to the machine's clock.
    static void set_run_start(std::optional<int64_t> unix_seconds);
};

} // namespace th
