/*
 * Keeps a single starter alive through the static `exists` and runs the service's start as a chain
 * of callbacks: initialize, then consents, then `started`.
 */
#include "ads/analytics_starter.h"

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/services/analytics_service.h"

namespace th {

TH_OPERATIONS(analytics_starter)

bool analytics_starter::exists = false;

void analytics_starter::on_created() {
    if (exists) {
        object().engine().destroy(object());
        return;
    }
    exists = true;
    // Marks the first starter. A duplicate never gets it, so its own destruction leaves `exists`
    // set.
    owner_ = true;
    object().engine().keep_across_loads(object());
    log_handler_ = Log::add_listener(&analytics_starter::log_message_received);
}

void analytics_starter::on_first_frame() {
    if (!owner_) return;
    AnalyticsService* service = AnalyticsService::current();
    if (!service) return;
    // The callbacks may run after this object is gone, so they hold a handle and check it instead
    // of using `this`.
    Handle<analytics_starter> self(this);
    service->initialize([self, service] {
        // If the service was replaced while it initialized, the chain stops here.
        if (AnalyticsService::current() != service) return;
        service->request_consents([self] {
            if (analytics_starter* s = self.get()) s->started = true;
        });
    });
}

void analytics_starter::on_destroyed() {
    if (log_handler_) Log::remove_listener(log_handler_);
    log_handler_ = 0;
    if (owner_) exists = false;
}

} // namespace th
