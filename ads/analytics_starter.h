#pragma once
// The one persistent starter of the analytics service: a second starter destroys its own object;
// the first survives scene loads and, at its first frame, starts the services platform and then
// asks for the consents the service requires (the answer is not used). While it lives it listens
// to the engine's log and ignores every line: nothing of the log (addresses, account codes, what a
// player did) goes to the analytics service.
#include "platform/core/behaviour.h"
#include "platform/core/log.h"

#include <cstdint>

namespace th {

class analytics_starter : public Behaviour {
    TH_BEHAVIOUR(analytics_starter)
  public:
    /// A starter exists in this run.
    static bool exists;
    /// The service has been started and asked for consents.
    bool started = false;
    /// The engine's log listener of this starter (0: none).
    uint64_t log_handler() const { return log_handler_; }

  protected:
    void on_created() override;
    void on_first_frame() override;
    void on_destroyed() override;

  private:
    static void log_message_received(LogLevel, std::string_view) {}
    bool owner_ = false;
    uint64_t log_handler_ = 0;
};

} // namespace th
