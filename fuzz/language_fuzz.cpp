// A language file: any text parses to a table or to a problem, never a crash or a hang; a bad
// document leaves the table empty.
#include "fuzz/quiet.h"
#include "localisation/language_changer_manager.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<int, std::string> ids;
    std::unordered_map<std::string, std::string> strings;
    const std::string problem =
        th::Language_Changer_Manager::parse_language_file(text, "fuzz.xml", ids, strings);
    if (ids.size() > 1) __builtin_trap(); // one "ID" to "LANG" entry at most
    (void)problem;
    return 0;
}
