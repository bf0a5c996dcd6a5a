/*
 * Logs the three strings, then passes subject and text to the page's script as JavaScript strings;
 * the headline goes to the log alone.
 */
#include "platform/backends/web/web_share.h"

#include "platform/core/log.h"

#include <emscripten.h>

namespace th {

void WebShare::share(const std::string& headline, const std::string& subject,
                     const std::string& text) {
    log_info("shared from the page: {} | {} | {}", headline, subject, text);
    // clang-format off
    EM_ASM({ Module.thShare(UTF8ToString($0), UTF8ToString($1)); }, subject.c_str(), text.c_str());
    // clang-format on
}

} // namespace th
