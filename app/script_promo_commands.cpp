// Script commands of the promotion, sharing and analytics: real time for downloads to arrive,
// what was downloaded, which picture a surface shows, what was shared, the analytics lines.
#include "app/script_command.h"

#include "ads/get_data_from_server.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/services/analytics_service.h"
#include "platform/services/share_service.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"

#include <fmt/format.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace th {

namespace {

// Lets a script wait in real time for promotion downloads, then check their counts, the picture an
// object shows, the last shared text and the analytics lines. Both waiting commands run their
// frames through real_frames. The promo commands find the downloader on the object tagged ads_obj,
// or get null, and read its counts through promo_count. Checks with a pattern pass a `bad` result
// to c.pattern and c.found and must look at it before they trust the answer.
Get_Data_From_Server* downloader(ScriptCall& c) {
    SceneObject* ads = c.engine.find_with_tag("ads_obj");
    return ads ? ads->get<Get_Data_From_Server>() : nullptr;
}

/// What a stretch of real-time frames came to.
struct RealFrames {
    // Frames that were run, including the one after which the condition held.
    int frames = 0;
    // The slowest single frame, measured without the sleep that follows it; 0 when no frame ran.
    double longest_ms = 0.0;
    // Stays false when the time ran out first.
    bool done = false;
};

// Frames at 60 a second of real time, so web answers arrive as they would in the window, for
// `seconds` or until `done` holds after a frame.
template <class Done> RealFrames real_frames(ScriptCall& c, double seconds, Done done) {
    // The steady clock keeps a change of the system's time from stretching or cutting the wait.
    // With 0 seconds the loop is not entered: no frame runs and `done` is not asked.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    RealFrames r;
    while (std::chrono::steady_clock::now() < end) {
        const auto t0 = std::chrono::steady_clock::now();
        // One frame at a time, so that each is timed by itself and the condition is asked after
        // each.
        c.backend.frames(1);
        r.longest_ms = std::max(r.longest_ms, std::chrono::duration<double, std::milli>(
                                                  std::chrono::steady_clock::now() - t0)
                                                  .count());
        ++r.frames;
        // The assignment is intended: it keeps the answer for the caller and leaves before another
        // sleep.
        if ((r.done = done())) break;
        // A sixtieth of a second, on top of the frame's own time: a frame of 5 ms makes a step of
        // about 22 ms, so 60 a second is the upper limit.
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    return r;
}

ScriptDriver::Result wait_real(ScriptCall& c) {
    const auto s = c.words().size() == 1 ? script_number(c.words()[0]) : std::nullopt;
    if (!s || *s < 0 || *s > 600) return c.bad("wait-real takes a number of seconds up to 600");
    // The condition never holds, so only the clock ends the wait.
    const RealFrames r = real_frames(c, *s, [] { return false; });
    c.out << fmt::format("wait-real: {} frames, the longest {:.1f} ms\n", r.frames, r.longest_ms);
    return c.passed();
}

/// The promotion count `what` ("links", "icons" or "pictures") of downloader `d`.
int promo_count(const Get_Data_From_Server& d, const std::string& what) {
    // The first two counts belong to the downloader given, the third is static and shared by the
    // class. Any other word falls through to the pictures, so callers must check the word first.
    return what == "links"   ? d.LinksGot
           : what == "icons" ? d.NativeIconGot
                             : Get_Data_From_Server::inst_counter;
}

// A download takes what the machine and the site take: frames run in real time until it is in,
// within a generous limit.
ScriptDriver::Result wait_promo(ScriptCall& c) {
    const auto& w = c.words();
    const char* usage =
        "wait-promo takes links, icons or pictures, a number and an optional time-out up to 600 s";
    if ((w.size() != 2 && w.size() != 3) ||
        (w[0] != "links" && w[0] != "icons" && w[0] != "pictures"))
        return c.bad(usage);
    const auto want = script_whole(w[1]);
    // Without a third word the limit is 30 seconds; a third word that is no number leaves it empty
    // and is refused below.
    const auto limit = w.size() == 3 ? script_number(w[2]) : std::optional<double>(30.0);
    if (!want || !limit || *limit < 0 || *limit > 600) return c.bad(usage);
    Get_Data_From_Server* d = downloader(c);
    if (!d) return c.failed("there is no promotion downloader on the ad object");
    // The frames that follow may destroy the downloader, so from here on it is reached through a
    // handle that can be tested, not through the raw pointer.
    Handle<Get_Data_From_Server> held(d);
    // At least the wanted count is enough, since several downloads may arrive within one frame.
    const RealFrames r =
        real_frames(c, *limit, [&] { return held && promo_count(*held, w[0]) >= *want; });
    c.out << fmt::format("wait-promo: {} frames, the longest {:.1f} ms\n", r.frames, r.longest_ms);
    // Must come before the check below, whose message reads the count through the handle even when
    // the check passes.
    if (!held) return c.failed("the promotion downloader went away");
    return c.expect(r.done,
                    fmt::format("{} is {} after {} s", w[0], promo_count(*held, w[0]), *limit));
}

ScriptDriver::Result expect_promo(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() != 2 || (w[0] != "links" && w[0] != "icons" && w[0] != "pictures"))
        return c.bad("expect-promo takes links, icons or pictures and a number");
    const auto want = script_whole(w[1]);
    if (!want) return c.bad("expect-promo takes a whole number");
    Get_Data_From_Server* d = downloader(c);
    if (!d) return c.failed("there is no promotion downloader on the ad object");
    // Read once, without running a frame, and compared for equality: with 5 icons in, wait-promo
    // icons 3 is satisfied but expect-promo icons 3 fails.
    const int got = promo_count(*d, w[0]);
    return c.expect(got == *want, fmt::format("{} is {}", w[0], got));
}

ScriptDriver::Result expect_picture(ScriptCall& c) {
    if (c.words().size() < 2) return c.bad("expect-picture takes an object path and a pattern");
    std::string why;
    SceneObject* o = c.object(c.words()[0], why);
    if (!o) return c.failed(why);
    ScriptDriver::Result bad = ScriptDriver::passed;
    // The pattern starts after the path. When there is none to use, `bad` holds the result to hand
    // back.
    const auto pattern = c.pattern(1, bad);
    if (!pattern) return bad;
    // An Image with a picture goes before a RawImage with a texture. A sprite without a name of
    // its own goes by the name of its picture.
    std::string name;
    // A cell of a sheet is named after the sheet and its number (promo/icons.jpg#3).
    if (const Image* image = o->get<Image>(); image && image->sprite.picture())
        name =
            image->sprite.name().empty() ? image->sprite.picture()->name() : image->sprite.name();
    else if (const RawImage* raw = o->get<RawImage>(); raw && raw->texture)
        name = raw->texture->name();
    else
        return c.failed("the object shows no picture");
    const bool held = c.found(*pattern, name, bad);
    // A match that could not be decided is reported through `bad`, so `held` means something only
    // while `bad` is still passed.
    if (bad != ScriptDriver::passed) return bad;
    return c.expect(held, "the picture is " + name);
}

ScriptDriver::Result expect_share(ScriptCall& c) {
    if (c.words().empty()) return c.bad("expect-share takes the shared text");
    const auto& shared = ShareService::recorded();
    // Taking the last element of an empty list would be undefined, so this has to come first.
    if (shared.empty()) return c.failed("nothing was shared");
    const std::string text = c.rest(0);
    // Only the text of the latest share decides; headline and subject appear just in the message.
    // Nothing is marked as seen, so asking twice looks at the same share.
    return c.expect(shared.back().text == text,
                    fmt::format("the last share was \"{}\" | \"{}\" | \"{}\"",
                                shared.back().headline, shared.back().subject, shared.back().text));
}

ScriptDriver::Result print_analytics(ScriptCall& c) {
    if (!c.words().empty()) return c.bad("print-analytics takes nothing");
    AnalyticsService* service = AnalyticsService::current();
    if (!service) return c.failed("there is no analytics service in this run");
    std::istringstream in(service->file_text());
    // Reading by line and writing the break again ends the last line properly even if the text has
    // no final newline.
    for (std::string line; std::getline(in, line);)
        c.out << line << "\n";
    return c.passed();
}

ScriptDriver::Result expect_analytics(ScriptCall& c) {
    if (c.words().empty()) return c.bad("expect-analytics takes a pattern");
    AnalyticsService* service = AnalyticsService::current();
    if (!service) return c.failed("there is no analytics service in this run");
    ScriptDriver::Result bad = ScriptDriver::passed;
    const auto pattern = c.pattern(0, bad);
    if (!pattern) return bad;
    std::istringstream in(service->file_text());
    // Counts the lines that did not match, for the message; an empty text gives 0.
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        if (c.found(*pattern, line, bad)) return c.passed();
        // A line whose match could not be decided ends the command instead of being passed over as
        // a mismatch.
        if (bad != ScriptDriver::passed) return bad;
    }
    return c.failed(fmt::format("no analytics line matches ({} lines)", lines));
}

} // namespace

ScriptCommands promo_script_commands() {
    return {
        {"wait-real", wait_real},
        {"wait-promo", wait_promo},
        {"expect-promo", expect_promo},
        {"expect-picture", expect_picture},
        {"expect-share", expect_share},
        {"print-analytics", print_analytics},
        {"expect-analytics", expect_analytics},
    };
}

} // namespace th
