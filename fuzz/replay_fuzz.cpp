// A replay file (--replay), as any bytes: read by the record reader the replay runs, refused with
// a reason or read whole; a record read back is written and read again to the same text.
#include "app/replay_record.h"
#include "quiet.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string why;
    const auto record = th::ReplayRecord::read(in, why);
    if (!record) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    for (size_t i = 0; i < record->frames.size(); ++i) {
        const th::ReplayFrame& f = record->frames[i];
        if (i > 0 && f.frame != record->frames[i - 1].frame + 1) __builtin_trap();
        for (const std::string& e : f.events)
            if (!th::ReplayEvent::parse(e)) __builtin_trap();
    }
    std::ostringstream first;
    record->write(first);
    std::istringstream again(first.str());
    const auto reread = th::ReplayRecord::read(again, why);
    if (!reread) __builtin_trap();
    std::ostringstream second;
    reread->write(second);
    if (second.str() != first.str()) __builtin_trap();
    return 0;
}
