// Script commands for the ads: how the ad network behaves, the remote ad-setting level, today's
// date, the network's reachability, ending an ad on screen, and what the ads show.
#include "app/script_command.h"

#include "ads/read_date.h"
#include "platform/app/clock.h"
#include "platform/app/internet_reachability.h"
#include "platform/services/ad_network.h"
#include "platform/services/remote_config.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace th {

namespace {

/// The placement id of an ad kind named in a script.
std::optional<std::string> placement_of(const std::string& kind) {
    // Kinds match exactly, case included. An unknown one gives nullopt, which the expect commands
    // also use to refuse a wrong word.
    if (kind == "interstitial") return std::string("Interstitial_Android");
    if (kind == "rewarded") return std::string("Rewarded_Android");
    return std::nullopt;
}

// Answers in the same words that expect-ad takes, so the two can be compared directly.
std::string on_screen_now() {
    const auto ad = AdNetwork::instance().on_screen();
    if (!ad) return "none";
    return ad->rewarded ? "rewarded" : "interstitial";
}

ScriptDriver::Result ad_fill(ScriptCall& c) {
    // A wrong word count and an unreadable number both end as nullopt, so one test refuses them.
    // Both ends of the range are allowed: 0 and 1 pass, 1.5 is refused and leaves the rate alone.
    const auto v = c.words().size() == 1 ? script_number(c.words()[0]) : std::nullopt;
    if (!v || *v < 0 || *v > 1) return c.bad("ad-fill takes a number from 0 to 1");
    AdNetwork::instance().settings().fill_rate = static_cast<float>(*v);
    return c.passed();
}

ScriptDriver::Result ad_result(ScriptCall& c) {
    const auto state = c.words().size() == 1 ? ad_show_state_from(c.words()[0]) : std::nullopt;
    if (!state) return c.bad("ad-result takes completed, skipped or failed");
    AdNetwork::instance().settings().result = *state;
    return c.passed();
}

ScriptDriver::Result ad_priority(ScriptCall& c) {
    const auto v = c.words().size() == 1 ? script_whole(c.words()[0]) : std::nullopt;
    if (!v) return c.bad("ad-priority takes a whole number");
    // The override is set before the fetch is started, so that fetch already runs with it in
    // place.
    RemoteConfig::instance().set_override("Priority", *v);
    RemoteConfig::instance().fetch();
    return c.passed();
}

ScriptDriver::Result wait_remote_config(ScriptCall& c) {
    const auto& w = c.words();
    // No word means 10 seconds; a second word is refused like a bad number. With 0 the loop does
    // not run, but the one frame after it still does.
    const auto limit = w.empty()       ? std::optional<double>(10.0)
                       : w.size() == 1 ? script_number(w[0])
                                       : std::nullopt;
    if (!limit || *limit < 0)
        return c.bad("wait-remote-config takes an optional time-out in seconds");
    // An answer from an address comes in real time, which the fixed step outruns: frames run with
    // short real pauses until it is in.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(*limit);
    while (RemoteConfig::instance().fetching() > 0 && std::chrono::steady_clock::now() < end) {
        c.backend.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    c.backend.frame(); // the reader works the level out from the answer
    // Judged by whether a fetch is still pending, not by the clock, so an answer that arrives in
    // the very last frame still passes.
    return c.expect(RemoteConfig::instance().fetching() == 0,
                    fmt::format("the remote configuration did not answer within {} s", *limit));
}

ScriptDriver::Result set_date(ScriptCall& c) {
    const auto day = c.words().size() == 1 ? Clock::parse(c.words()[0]) : std::nullopt;
    // Refused before set_today is reached, because that call takes an optional and would accept
    // the empty one.
    if (!day) return c.bad("set-date takes a real day written YYYY-MM-DD");
    Clock::set_today(day);
    return c.passed();
}

ScriptDriver::Result set_network(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() != 1 || (w[0] != "online" && w[0] != "offline"))
        return c.bad("set-network takes online or offline");
    InternetReachability::force(w[0] == "online");
    return c.passed();
}

// Shared by ad-finish and ad-skip, which differ only in the flag. The network's own answer tells
// whether an ad was there to end, so without one the step fails as an expectation, not as a badly
// written command.
ScriptDriver::Result end_ad(ScriptCall& c, bool finish) {
    if (!c.words().empty()) return c.bad(c.line.command + " takes nothing");
    const bool ended = finish ? AdNetwork::instance().finish() : AdNetwork::instance().skip();
    return c.expect(ended, "no ad is on screen");
}
ScriptDriver::Result ad_finish(ScriptCall& c) {
    return end_ad(c, true);
}
ScriptDriver::Result ad_skip(ScriptCall& c) {
    return end_ad(c, false);
}

ScriptDriver::Result expect_ad(ScriptCall& c) {
    const auto& w = c.words();
    // "none" has no placement id, so it has to be let through by name.
    if (w.size() != 1 || (w[0] != "none" && !placement_of(w[0])))
        return c.bad("expect-ad takes none, interstitial or rewarded");
    const std::string now = on_screen_now();
    return c.expect(now == w[0], fmt::format("on screen: {}", now));
}

ScriptDriver::Result expect_ad_shows(ScriptCall& c) {
    const auto& w = c.words();
    // The word count is tested before each index, so a short line gives nullopt rather than a read
    // past the end.
    const auto placement = w.size() == 2 ? placement_of(w[0]) : std::nullopt;
    const auto n = w.size() == 2 ? script_whole(w[1]) : std::nullopt;
    if (!placement || !n)
        return c.bad("expect-ad-shows takes interstitial or rewarded and a whole number");
    const int shows = AdNetwork::instance().shows_started(*placement);
    // The count must match exactly: with 3 shows started, expecting 2 fails.
    return c.expect(shows == *n, fmt::format("{} {} shows this run", shows, w[0]));
}

ScriptDriver::Result expect_banner(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() != 1 || (w[0] != "shown" && w[0] != "hidden"))
        return c.bad("expect-banner takes shown or hidden");
    const bool shown = AdNetwork::instance().banner_visible();
    // Compares two truths, so a hidden banner passes for "hidden" as false equals false.
    return c.expect(shown == (w[0] == "shown"),
                    fmt::format("the banner is {}", shown ? "shown" : "hidden"));
}

ScriptDriver::Result expect_ad_level(ScriptCall& c) {
    const auto v = c.words().size() == 1 ? script_whole(c.words()[0]) : std::nullopt;
    if (!v) return c.bad("expect-ad-level takes a whole number");
    // Reads the level as it stands and runs no frame, so after ad-priority a script should let
    // wait-remote-config run first.
    return c.expect(read_date::MyAdSettingValue == *v,
                    fmt::format("the ad-setting level is {}", read_date::MyAdSettingValue));
}

} // namespace

// The handlers above are local to this file and are reached through this table, so a new command
// needs an entry here.
ScriptCommands ad_script_commands() {
    return {
        {"ad-fill", ad_fill},
        {"ad-result", ad_result},
        {"ad-priority", ad_priority},
        {"wait-remote-config", wait_remote_config},
        {"set-date", set_date},
        {"set-network", set_network},
        {"ad-finish", ad_finish},
        {"ad-skip", ad_skip},
        {"expect-ad", expect_ad},
        {"expect-ad-shows", expect_ad_shows},
        {"expect-banner", expect_banner},
        {"expect-ad-level", expect_ad_level},
    };
}

} // namespace th
