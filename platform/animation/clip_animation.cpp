/*
 * Plays named clips against game time without a per-frame update: start stores clip names with
 * their start times, and is_playing and look work out the state from the clock when asked. At most
 * two clips count at once, the current one and the one fading out. A clip that runs out is not
 * cleared, so its name stays in current_ until stop or the next start.
 */
#include "platform/animation/clip_animation.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace th {

TH_OPERATIONS(ClipAnimation)

void ClipAnimation::add_clip(std::string name, float length, bool loop) {
    if (default_clip.empty()) default_clip = name;
    // A NaN, infinite or negative length becomes 0; without loop such a clip ends the moment it
    // starts.
    const float len = std::isfinite(length) ? std::max(length, 0.0f) : 0.0f;
    for (Clip& c : clips_)
        if (c.name == name) {
            // Only length and loop are replaced; curves given earlier through set_look stay with
            // the clip.
            c.length = len;
            c.loop = loop;
            return;
        }
    Clip c;
    c.name = std::move(name);
    c.length = len;
    c.loop = loop;
    clips_.push_back(std::move(c));
}

void ClipAnimation::set_look(std::string_view name, AnimationCurve scale, AnimationCurve alpha) {
    for (Clip& c : clips_)
        if (c.name == name) {
            c.scale = std::move(scale);
            c.alpha = std::move(alpha);
            return;
        }
    log_warning("ClipAnimation on '{}' has no clip named '{}' to give a look", object().name(),
                name);
}

// The pointer goes into clips_, so an add_clip that grows the vector invalidates it. Playback
// state therefore holds names, not pointers.
const ClipAnimation::Clip* ClipAnimation::find(std::string_view name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

std::optional<float> ClipAnimation::clip_length(std::string_view name) const {
    const Clip* c = find(name);
    return c ? std::optional<float>(c->length) : std::nullopt;
}

bool ClipAnimation::start(std::string_view name, bool fade, float fade_length) {
    if (name.empty()) name = default_clip;
    if (!find(name)) {
        log_warning("ClipAnimation on '{}' has no clip named '{}'", object().name(), name);
        return false;
    }
    // Tested after the name, so a missing clip is logged even while the animation is off.
    if (!active_and_enabled()) return false;
    // Fading to the clip that is already playing carries it on.
    if (fade && current_ == name && is_playing(current_)) return true;
    const double now = Time::time();
    // A fade still under way is dropped: going from A to B and then quickly to C fades out B, and
    // A ends at once.
    fading_.clear();
    // A cross-fade to the clip already playing returned above, so fading_ and current_ never name
    // the same clip and is_playing can tell them apart by name.
    if (fade && !current_.empty() && is_playing(current_)) {
        fading_ = current_;
        // The old clip keeps its own start time, so its look carries on from where it was.
        fading_since_ = current_since_;
        fading_until_ = now + std::max(fade_length, 0.0f);
    }
    current_ = std::string(name);
    current_since_ = now;
    starts_.push_back({current_, fade, fade ? fade_length : 0.0f, now});
    return true;
}

bool ClipAnimation::play(std::string_view name) {
    return start(name, false, 0.0f);
}
bool ClipAnimation::cross_fade(std::string_view name, float fade_length) {
    return start(name, true, fade_length);
}

void ClipAnimation::stop() {
    current_.clear();
    fading_.clear();
}

bool ClipAnimation::sounding(const std::string& name, double since, double until) const {
    const Clip* c = find(name);
    if (!c) return false;
    const double now = Time::time();
    // A 2 s clip started at 10 ends at 12. With a fade running until 11.8 it stops at 11.8; with
    // one until 12.2 it still stops at 12.
    const double ends = c->loop ? std::numeric_limits<double>::infinity() : since + c->length;
    return now < std::min(ends, until);
}

bool ClipAnimation::is_playing(std::string_view name) const {
    if (!current_.empty() && current_ == name &&
        sounding(current_, current_since_, std::numeric_limits<double>::infinity()))
        return true;
    // A fading clip plays on until its fade is over or it reaches its own end.
    return !fading_.empty() && fading_ == name && sounding(fading_, fading_since_, fading_until_);
}

bool ClipAnimation::is_playing() const {
    return (!current_.empty() && is_playing(current_)) || (!fading_.empty() && is_playing(fading_));
}

ClipAnimation::Look ClipAnimation::look_at(const Clip& clip, double since, double now) {
    // For a 2 s clip, 3 s after its start gives 1.5, which a loop wraps to 0.5 and other clips
    // hold at 1. Zero length skips the division.
    double t = clip.length > 0.0f ? (now - since) / clip.length : 1.0;
    if (clip.loop) t -= std::floor(t);
    t = std::clamp(t, 0.0, 1.0);
    Look l;
    if (!clip.scale.keys().empty()) l.scale = clip.scale.evaluate(static_cast<float>(t));
    if (!clip.alpha.keys().empty())
        l.alpha = std::clamp(clip.alpha.evaluate(static_cast<float>(t)), 0.0f, 1.0f);
    return l;
}

ClipAnimation::Look ClipAnimation::look() const {
    const double now = Time::time();
    Look l;
    const Clip* current = !current_.empty() && is_playing(current_) ? find(current_) : nullptr;
    if (current) l = look_at(*current, current_since_, now);
    const Clip* fading = !fading_.empty() && is_playing(fading_) ? find(fading_) : nullptr;
    if (fading) {
        // The new clip weighs more as the fade goes on.
        const double span = fading_until_ - current_since_;
        // The fade began when the current clip did, so 0.1 s into a 0.3 s fade w is a third, and a
        // scale going from 1 to 2 stands at about 1.33. If the new clip has already ended, the
        // blend runs towards the rest look.
        const float w =
            span > 0.0 ? static_cast<float>(std::clamp((now - current_since_) / span, 0.0, 1.0))
                       : 1.0f;
        const Look old = look_at(*fading, fading_since_, now);
        l.scale = old.scale + (l.scale - old.scale) * w;
        l.alpha = old.alpha + (l.alpha - old.alpha) * w;
    }
    return l;
}

ClipAnimation::Look ClipAnimation::look_of(const SceneObject& o) {
    const ClipAnimation* a = o.get<ClipAnimation>();
    return a && a->active_and_enabled() ? a->look() : Look{};
}

void ClipAnimation::on_shown() {
    // Without a default clip, play would log a warning each time the object is shown, hence the
    // test.
    if (play_automatically && !default_clip.empty()) play(default_clip);
}

void ClipAnimation::on_hidden() {
    stop();
}

} // namespace th
