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
    const float len = std::isfinite(length) ? std::max(length, 0.0f) : 0.0f;
    for (Clip& c : clips_)
        if (c.name == name) {
            c.length = len;
            c.loop = loop;
            return;
        }
    clips_.push_back({std::move(name), len, loop});
}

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
    if (!active_and_enabled()) return false;
    // Fading to the clip that is already playing carries it on.
    if (fade && current_ == name && is_playing(current_)) return true;
    const double now = Time::time();
    fading_.clear();
    if (fade && !current_.empty() && is_playing(current_)) {
        fading_ = current_;
        fading_since_ = current_since_;
        fading_until_ = now + std::max(fade_length, 0.0f);
    }
    current_ = std::string(name);
    current_since_ = now;
    starts_.push_back({current_, fade, fade ? fade_length : 0.0f, now});
    return true;
}

bool ClipAnimation::play(std::string_view name) { return start(name, false, 0.0f); }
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

void ClipAnimation::on_shown() {
    if (play_automatically && !default_clip.empty()) play(default_clip);
}

void ClipAnimation::on_hidden() { stop(); }

} // namespace th
