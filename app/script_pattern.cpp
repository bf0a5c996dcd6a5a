/*
 * Compiles a pattern once and searches texts with it, through PCRE2 where its header is found and
 * through std::regex otherwise. Both branches define the same `Code`, `compile` and `search`, so
 * callers need not know which is in use. A search can answer yes, no or, with PCRE2, nothing when
 * it could not be completed.
 */
#include "app/script_pattern.h"

// The browser build has no PCRE2 of its own: there the standard library's matcher stands in,
// without the bound (no script is played in a page).
#if __has_include(<pcre2.h>)
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#define TH_SCRIPT_PATTERN_PCRE2 1
#else
#include <regex>
#endif

namespace th {

#ifdef TH_SCRIPT_PATTERN_PCRE2

// Owns both PCRE2 objects. After a failed compile they are still null, which the free functions
// accept.
struct ScriptPattern::Code {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    ~Code() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

std::optional<ScriptPattern> ScriptPattern::compile(const std::string& text, std::string& error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    auto c = std::make_shared<Code>();
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, &code,
                            &offset, nullptr);
    if (!c->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        // PCRE2 counts from 0 and the message from 1, so offset 4 is shown as 5.
        error = std::string(reinterpret_cast<const char*>(message)) + " at character " +
                std::to_string(offset + 1);
        return std::nullopt;
    }
    c->context = pcre2_match_context_create(nullptr);
    // Repeats inside repeats can take exponentially many steps; past the limit `pcre2_match`
    // returns an error, which `search` turns into nullopt.
    pcre2_set_match_limit(c->context, max_steps);
    pcre2_set_depth_limit(c->context, 10'000);
    ScriptPattern p;
    p.code_ = std::move(c);
    return p;
}

std::optional<bool> ScriptPattern::search(std::string_view subject) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                               subject.size(), 0, 0, data, code_->context);
    pcre2_match_data_free(data);
    // Zero is a match too: it says only that the match data had no room for all groups.
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    return std::nullopt; // the step or depth limit, or a subject the pattern cannot be matched on
}

#else

struct ScriptPattern::Code {
    std::regex re;
};

std::optional<ScriptPattern> ScriptPattern::compile(const std::string& text, std::string& error) {
    // std::regex reports a bad pattern by throwing, so the catch turns that into the same nullopt
    // and message as the other branch.
    try {
        ScriptPattern p;
        p.code_ = std::make_shared<Code>(Code{std::regex(text)});
        return p;
    } catch (const std::regex_error& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<bool> ScriptPattern::search(std::string_view subject) const {
    return std::regex_search(subject.begin(), subject.end(), code_->re);
}

#endif

} // namespace th
