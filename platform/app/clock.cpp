/*
 * Supplies dates and the time of day from the machine's clock or from values set for a run. The
 * two overrides are separate: a fixed day serves today_local and today_utc, while a run start
 * serves now. Setting one does not move the other.
 */
#include "platform/app/clock.h"

#include "platform/core/engine.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <ctime>

namespace th {

namespace {

std::optional<CalendarDay>& fixed_day() {
    static std::optional<CalendarDay> d;
    return d;
}

CalendarDay from_tm(const std::tm& t) {
    // std::tm counts years from 1900 and months from 0, so 124 and 1 become 2024 and 2.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday};
}

std::optional<CalendarDay> make_day(int y, int m, int d) {
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    // Days missing from the calendar stop here: 2023-02-29 gives nullopt, while 2024-02-29 passes
    // and gets weekday 4, a Thursday.
    if (!ymd.ok()) return std::nullopt;
    const weekday wd{sys_days{ymd}};
    return CalendarDay{y, m, d, static_cast<int>(wd.c_encoding())};
}

std::optional<int64_t>& run_start() {
    static std::optional<int64_t> s;
    return s;
}

} // namespace

std::chrono::system_clock::time_point Clock::now() {
    if (!run_start()) return std::chrono::system_clock::now();
    // Without an engine the run's clock stands at its start.
    const double real = Engine::exists() ? Engine::current().real_time() : 0.0;
    return std::chrono::system_clock::time_point(std::chrono::seconds(*run_start())) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::duration<double>(real));
}

void Clock::set_run_start(std::optional<int64_t> unix_seconds) {
    run_start() = unix_seconds;
}

CalendarDay Clock::today_local() {
    if (fixed_day()) return *fixed_day();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return from_tm(t);
}

CalendarDay Clock::today_utc() {
    if (fixed_day()) return *fixed_day();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return from_tm(t);
}

void Clock::set_today(std::optional<CalendarDay> day) {
    // The caller's weekday is ignored and worked out anew. An impossible date becomes nullopt,
    // which also goes back to the machine's clock.
    if (day) day = make_day(day->year, day->month, day->day);
    fixed_day() = day;
}

std::optional<CalendarDay> Clock::fixed() {
    return fixed_day();
}

std::optional<CalendarDay> Clock::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto field = [&](size_t at, size_t n) -> std::optional<int> {
        int v = 0;
        const char* b = text.data() + at;
        auto [p, ec] = std::from_chars(b, b + n, v);
        // The number must fill its field, so "1a" is refused although from_chars reads the 1.
        if (ec != std::errc() || p != b + n) return std::nullopt;
        return v;
    };
    const auto y = field(0, 4), m = field(5, 2), d = field(8, 2);
    // from_chars accepts a minus sign, so a month of "-1" gets this far; it must be refused before
    // make_day casts it to unsigned.
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
    return make_day(*y, *m, *d);
}

std::string Clock::format(const CalendarDay& day) {
    return fmt::format("{:04}-{:02}-{:02}", day.year, day.month, day.day);
}

} // namespace th
