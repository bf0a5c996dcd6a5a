// The script language's reader: lines split into a command and arguments (quotes, escapes,
// comments), the command looked up, and every argument read the ways commands read them
// (numbers, whole numbers, durations and their frames). Nothing is played, so an input takes
// microseconds, not the seconds a played scene would.
#include "app/script_call.h"
#include "app/script_command.h"
#include "app/script_line.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        std::string error;
        const auto line = th::ScriptLine::parse(text, ++number, error);
        if (!line) continue;
        (void)th::find_script_command(line->command);
        for (size_t skip = 0; skip <= line->words.size() + 1; ++skip)
            (void)line->rest(skip);
        for (const std::string& word : line->words) {
            (void)th::script_whole(word);
            if (const auto v = th::script_number(word);
                v && !(*v >= -th::max_script_number && *v <= th::max_script_number))
                __builtin_trap();
            if (const auto seconds = th::script_seconds(word)) {
                const int64_t frames = th::script_frames(*seconds, 1.0f / 60.0f);
                if (frames < 0 || frames > th::max_script_frames) __builtin_trap();
            }
        }
    }
    return 0;
}
