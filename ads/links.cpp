/*
 * Composes store, more-games and privacy addresses and publishes them in static strings that the
 * rest of the program reads. The constructor prepares one set of addresses per platform in the
 * object, and fill() copies the set that applies into the statics. The statics are shared, so the
 * last object to run fill() decides them.
 */
#include "ads/links.h"

#include "ads/store_link.h"
#include "platform/app/application.h"

namespace th {

TH_OPERATIONS(links)

namespace {
constexpr const char* privacy_page = "https://www.tarnhollow.example/privacy";
}

std::string links::rate_us_link;
std::string links::more_games_link;
std::string links::more_games_link1 = links::developer_page();
std::string links::privacy_link = privacy_page;

std::string links::developer_page() {
    return std::string(store_link::store_base) +
           "store/apps/developer?id=" + store_link::percent_encode(account_name);
}

std::string links::ios_app_page(const std::string& id) {
    return "itms-apps://store.tarnhollow.example/app/id" + store_link::percent_encode(id);
}

// The rating link and the menu's more-games link stay empty until some object runs fill() again;
// the other two have usable values without one.
void links::reset_statics() {
    rate_us_link.clear();
    more_games_link.clear();
    more_games_link1 = developer_page();
    privacy_link = privacy_page;
}

// The last initializer reads amazon_app_link, so that field must stay declared before
// amazon_more_games.
links::links()
    : android_app_link(store_link::own()), android_more_games(developer_page()),
      amazon_app_link("amzn://apps/android?p=" +
                      store_link::percent_encode(Application::identifier())),
      amazon_more_games(amazon_app_link + "&showAll=1") {}

void links::fill() {
    if (plate_form == amazon) {
        rate_us_link = amazon_app_link;
        more_games_link = amazon_more_games;
    } else {
        rate_us_link = android_app_link;
        more_games_link = android_more_games;
        more_games_link1 = android_more_games;
    }
    // Runs last because it overrides whatever plate_form selected above.
    if (Application::platform() == PlatformKind::ios) {
        rate_us_link = ios_app_page(ios_rate_app);
        more_games_link = ios_app_page(ios_more_app);
        more_games_link1 = ios_app_page(ios_more_app);
    }
}

} // namespace th
