// Script commands on what the game sent out: the sounds it played, its log, the links it opened.
#include "app/script_command.h"

#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/recording_audio_device.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

/// The sounds played since the last expect-sound or expect-no-sound; marks them seen.
std::vector<PlayRecord> new_sounds(ScriptCall& c, const RecordingAudioDevice& device) {
    // A span does not own what it shows, so the records are copied into a vector that stays valid
    // whatever the device does next.
    const std::span<const PlayRecord> fresh = device.plays_since(c.session.sounds_seen);
    return {fresh.begin(), fresh.end()};
}

std::string listed(const std::vector<PlayRecord>& sounds) {
    if (sounds.empty()) return "no sound was played";
    std::string s = "the sounds played were:";
    for (const PlayRecord& p : sounds)
        s += fmt::format(" {} at {:.2f} on '{}';", p.clip, p.effective_volume, p.source);
    // Drops the semicolon after the last sound; the early return above guarantees there is one to
    // drop.
    s.pop_back();
    return s;
}

// Null, with the reason in `why`, when the current device does not record. Callers answer bad
// then, because the question cannot be settled in such a run.
RecordingAudioDevice* recorder(std::string& why) {
    auto* device = dynamic_cast<RecordingAudioDevice*>(&AudioDevice::current());
    if (!device) why = "sounds are not recorded in this run (it plays them aloud)";
    return device;
}

ScriptDriver::Result expect_sound(ScriptCall& c) {
    const auto& w = c.words();
    // -1 stands for any volume, and a negative number in the script acts the same way. A second
    // word that is no number leaves this empty.
    const auto volume = w.size() == 2 ? script_number(w[1]) : std::optional<double>(-1.0);
    if (w.empty() || w.size() > 2 || !volume)
        return c.bad("expect-sound takes a clip and an optional volume");
    std::string why;
    RecordingAudioDevice* device = recorder(why);
    if (!device) return c.bad(why);
    // This uses up all the new sounds, not only the one that matches. After clips a and b have
    // played, expect-sound a passes, but a following expect-sound b no longer finds b.
    const std::vector<PlayRecord> sounds = new_sounds(c, *device);
    // A volume may differ by 0.01: asking for 0.5 accepts 0.495 but not 0.48.
    for (const PlayRecord& p : sounds)
        if (p.clip == w[0] && (*volume < 0 || std::abs(p.effective_volume - *volume) <= 0.01))
            return c.passed();
    return c.failed(listed(sounds));
}

ScriptDriver::Result expect_no_sound(ScriptCall& c) {
    if (!c.words().empty()) return c.bad("expect-no-sound takes nothing");
    std::string why;
    RecordingAudioDevice* device = recorder(why);
    if (!device) return c.bad(why);
    const std::vector<PlayRecord> sounds = new_sounds(c, *device);
    std::vector<PlayRecord> heard;
    // Sounds played at zero volume do not count as heard, though they have been marked as seen
    // with the others.
    for (const PlayRecord& p : sounds)
        if (p.effective_volume > 0.0f) heard.push_back(p);
    return c.expect(heard.empty(), listed(heard));
}

ScriptDriver::Result expect_log(ScriptCall& c) {
    if (c.words().empty()) return c.bad("expect-log takes a pattern");
    ScriptDriver::Result bad = ScriptDriver::passed;
    const auto pattern = c.pattern(0, bad);
    if (!pattern) return bad;
    // The log is searched from its start each time and nothing is marked as seen, so one line can
    // satisfy several expect-log commands.
    for (const std::string& line : c.session.log) {
        if (c.found(*pattern, line, bad)) return c.passed();
        if (bad != ScriptDriver::passed) return bad;
    }
    return c.failed(fmt::format("no line of the log matches ({} lines since the script started)",
                                c.session.log.size()));
}

ScriptDriver::Result expect_link(ScriptCall& c) {
    if (c.words().size() != 1) return c.bad("expect-link takes one address");
    auto* opener = dynamic_cast<RecordedLinkOpener*>(&LinkOpener::current());
    if (!opener) return c.bad("links are opened for real in this run, not recorded");
    const auto& opened = opener->addresses();
    // More links seen than the opener has recorded means its count began anew, so the script's
    // count does too.
    if (c.session.links_seen > opener->recorded()) c.session.links_seen = 0;
    std::string found;
    bool held = false;
    // links_seen counts from the first link recorded, while `opened` lacks the forgotten ones at
    // its front. With 5 seen and 3 forgotten, reading starts at index 2; with 2 seen and 3
    // forgotten, the larger number gives index 0 and not a negative one.
    const long long first =
        std::max(c.session.links_seen, opener->forgotten()) - opener->forgotten();
    for (size_t i = static_cast<size_t>(first); i < opened.size(); ++i) {
        held = held || opened[i] == c.words()[0];
        found += " " + opened[i];
    }
    // All links up to now become seen, whether or not one matched, so the next expect-link looks
    // only at later ones.
    c.session.links_seen = opener->recorded();
    return c.expect(held, found.empty() ? "no link was opened" : "the links opened were:" + found);
}

} // namespace

ScriptCommands record_script_commands() {
    return {
        {"expect-sound", expect_sound},
        {"expect-no-sound", expect_no_sound},
        {"expect-log", expect_log},
        {"expect-link", expect_link},
    };
}

} // namespace th
