#pragma once
// A clip animation plays named clips of known lengths on its object, in game time (a paused game
// holds them). One clip plays at a time; a cross-fade starts the new clip while the old one
// fades out over the fade length. When shown with `play_automatically`, it plays its default
// clip; hiding the object or turning the animation off stops it. Asking for a clip it does not
// have says so in the log and plays nothing.
#include "platform/core/behaviour.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class ClipAnimation : public Behaviour {
    TH_BEHAVIOUR(ClipAnimation)
public:
    struct Clip {
        std::string name;
        float length = 0.0f;
        bool loop = false;
    };
    /// One start of a clip, for tests and logs.
    struct Start {
        std::string clip;
        bool cross_fade;
        float fade_length;
        double game_time;
    };

    /// Played when shown, with `play_automatically`; also what `play()` without a name plays.
    std::string default_clip;
    bool play_automatically = true;

    /// Adds (or replaces) a clip; the first clip added becomes the default when none is set.
    void add_clip(std::string name, float length, bool loop = false);
    /// Length in seconds of clip `name`, when there is one.
    std::optional<float> clip_length(std::string_view name) const;

    /// Plays clip `name` (the default clip when empty) from its start; false when it cannot.
    bool play(std::string_view name = {});
    /// Starts clip `name` while the current one fades out over `fade_length` seconds.
    bool cross_fade(std::string_view name, float fade_length = 0.3f);
    void stop();
    /// True while some clip plays (a fading one included).
    bool is_playing() const;
    /// True while clip `name` plays or fades out.
    bool is_playing(std::string_view name) const;
    /// The clip started last (empty when none).
    const std::string& current_clip() const { return current_; }

    const std::vector<Start>& starts() const { return starts_; }

protected:
    void on_shown() override;
    void on_hidden() override;

private:
    const Clip* find(std::string_view name) const;
    bool start(std::string_view name, bool fade, float fade_length);
    bool sounding(const std::string& name, double since, double until) const;

    std::vector<Clip> clips_;
    std::vector<Start> starts_;
    std::string current_;
    double current_since_ = 0.0;
    std::string fading_;
    double fading_since_ = 0.0;
    double fading_until_ = 0.0;
};

} // namespace th
