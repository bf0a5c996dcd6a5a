/*
 * Compares today with a release date at creation and latches success in a saved key, so later runs
 * skip the date and country checks.
 */
#include "ads/read_date_starter.h"

#include "menus/preloadingscene.h"
#include "menus/saved_keys.h"
#include "platform/app/clock.h"

#include <tuple>

namespace th {

TH_OPERATIONS(read_date_starter)

bool read_date_starter::dev_release = false;

void read_date_starter::on_created() {
    if (!keys::dev_rel.exists()) keys::dev_rel.write(0);
    if (keys::dev_rel.read() != 0) {
        dev_release = true;
        return;
    }
    const CalendarDay today = Clock::today_utc();
    date = today.day;
    month = today.month;
    year = today.year;
    // Tuples compare year first, then month, then day: 1 June 2016 passes a date of 28 May 2016
    // although 1 is less than 28.
    const bool reached =
        std::tie(year, month, date) >= std::tie(expected_year, expected_month, expected_date);
    if (!reached) {
        dev_release = false;
        return;
    }
    // An excluded country saves nothing, so the check is repeated at the next creation.
    if (keys::which_country.read() != "Pakistan" || preloadingscene::ignore_country) {
        dev_release = true;
        keys::dev_rel.write(1);
    }
}

} // namespace th
