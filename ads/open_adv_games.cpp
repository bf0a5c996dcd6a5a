#include "ads/open_adv_games.h"

#include "ads/links.h"
#include "ads/store_link.h"
#include "platform/app/application.h"
#include "platform/app/link_opener.h"

namespace th {

TH_OPERATIONS(open_adv_games, {"open_link", &open_adv_games::open_link})

// The desktops open the store page as the phone does, so every platform here opens something.
void open_adv_games::open_link(const std::string& pkg_id) {
    if (Application::platform() == PlatformKind::ios)
        LinkOpener::open_link(links::ios_app_page(pkg_id));
    else
        LinkOpener::open_link(store_link::of(pkg_id));
}

} // namespace th
