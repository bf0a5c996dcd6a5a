/*
 * Turns a remote-configuration value into the ad-setting level shared through a static. Creation
 * subscribes before it starts the fetch, so a completion cannot slip by unheard, and each
 * completion recomputes the level.
 */
#include "ads/read_date.h"

#include "platform/app/application.h"
#include "platform/app/clock.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/services/remote_config.h"

namespace th {

TH_OPERATIONS(read_date, {"FetchCompleted", &read_date::FetchCompleted})

int read_date::MyAdSettingValue = 0;

void read_date::on_created() {
    // The callback tests this handle first, so a completion arriving after the object is gone does
    // not touch it.
    ObjectHandle self(&object());
    subscription_ = RemoteConfig::instance().subscribe([this, self] {
        if (self) FetchCompleted();
    });
    [[maybe_unused]] userAttributes user;
    [[maybe_unused]] appAttributes app;
    RemoteConfig::instance().fetch();
}

void read_date::unsubscribe() {
    if (subscription_ != 0) RemoteConfig::instance().unsubscribe(subscription_);
    // Zero marks "not subscribed", so on_destroyed() can follow on_hidden() without unsubscribing
    // twice.
    subscription_ = 0;
}

void read_date::on_hidden() {
    if (!Application::is_development_build()) unsubscribe();
}

void read_date::on_destroyed() {
    unsubscribe();
}

void read_date::FetchCompleted() {
    const int level = RemoteConfig::instance().get_int("Priority", 0);
    log_debug("{}", level);
    MyAdSettingValue = level;
    const int weekday = Clock::today_local().weekday;
    // For example, 1 on a Saturday becomes 2, while 1 on a Wednesday and 3 on a Sunday stay as
    // they are.
    if (level == 1 && (weekday == 6 || weekday == 0)) MyAdSettingValue = 2;
    if (Application::is_development_build()) MyAdSettingValue = 2;
}

} // namespace th
