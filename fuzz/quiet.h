#pragma once
// Keeps the game's log quiet while a fuzz target runs: millions of refused inputs would each
// print their line.
#include "platform/core/log.h"

namespace th::fuzz {

inline void quiet_log() {
    static const bool done = [] {
        Log::set_sink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

} // namespace th::fuzz
