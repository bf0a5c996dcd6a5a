/*
 * Gives the analytics reporters their shared steps: finding the downloader and sending a
 * one-parameter event.
 */
#include "ads/analytics_event.h"

#include "ads/get_data_from_server.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/analytics_service.h"

namespace th {

Get_Data_From_Server* analytics_event::downloader(Engine& engine,
                                                  Handle<Get_Data_From_Server>& server_script) {
    // The handle is the caller's own, passed by reference, so a successful search is kept and
    // later calls skip it. With no tagged object the result is null, which callers must check.
    if (!server_script)
        if (SceneObject* ads = engine.find_with_tag("ads_obj"))
            server_script = ads->get<Get_Data_From_Server>();
    return server_script.get();
}

void analytics_event::send(const std::string& name, const std::string& key, int value) {
    if (AnalyticsService* service = AnalyticsService::current())
        service->custom_event(name, {{key, value}});
    else
        log_info("analytics event {} {}={} (no analytics service)", name, key, value);
}

} // namespace th
