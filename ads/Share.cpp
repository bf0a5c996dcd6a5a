#include "ads/Share.h"

#include "ads/links.h"
#include "platform/core/log.h"
#include "platform/services/share_service.h"

namespace th {

TH_OPERATIONS(Share, {"share_game", &Share::share_game})

ShareService* Share::sharePluginClass = nullptr;

void Share::on_first_frame() {
    sharePluginClass = &ShareService::current();
    log_debug("{}", sharePluginClass ? "sharePluginClass is not null" : "sharePluginClass is null");
}

// Every platform here has a share call (the desktop copies the text to the clipboard), so the
// share is not kept to one phone platform.
void Share::share_game() {
    CallShare();
}

void Share::CallShare() {
    CallShare("Tarnhollow", "Real awesome game",
              "Try this game as a challenge " + links::rate_us_link);
}

void Share::CallShare(const std::string& handline, const std::string& subject,
                      const std::string& text) {
    log_debug("share call start");
    // The share call goes to the service installed now (the handle only says one was found).
    if (sharePluginClass) ShareService::current().share(handline, subject, text);
    log_debug("share call end");
}

} // namespace th
