#pragma once
// A clip animation plays named clips of known lengths on its object, in game time (a paused game
// holds them). One clip plays at a time; a cross-fade starts the new clip while the old one
// fades out over the fade length. When shown with `play_automatically`, it plays its default
// clip; hiding the object or turning the animation off stops it. Asking for a clip it does not
// have says so in the log and plays nothing. A clip may also change how its object looks while it
// plays: a uniform scale and an opacity of the object with its children, each a curve over the
// clip's length (0 at its start, 1 at its end); a cross-fade blends the old clip's look into the
// new one's. Once no clip plays, the object looks as it does at rest.
#include "platform/animation/animation_curve.h"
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
        /// Uniform scale and opacity over the clip (time 0 to 1); a curve without keys leaves
        /// that at 1.
        AnimationCurve scale;
        AnimationCurve alpha;
    };
    /// How the object looks now: its scale and opacity, 1 at rest.
    struct Look {
        float scale = 1.0f;
        float alpha = 1.0f;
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
    /// What clip `name` (added before) does to its object's look while it plays.
    void set_look(std::string_view name, AnimationCurve scale, AnimationCurve alpha);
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

    /// The look of the object at this moment of game time.
    Look look() const;
    /// The look the animation on `o` gives it now (rest when it has none, or it is off).
    static Look look_of(const SceneObject& o);

  protected:
    void on_shown() override;
    void on_hidden() override;

  private:
    const Clip* find(std::string_view name) const;
    bool start(std::string_view name, bool fade, float fade_length);
    bool sounding(const std::string& name, double since, double until) const;
    /// The look of `clip` started at `since`, at game time `now`.
    static Look look_at(const Clip& clip, double since, double now);

    std::vector<Clip> clips_;
    std::vector<Start> starts_;
    std::string current_;
    double current_since_ = 0.0;
    std::string fading_;
    double fading_since_ = 0.0;
    double fading_until_ = 0.0;
};

} // namespace th
