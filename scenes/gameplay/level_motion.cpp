#include "scenes/gameplay/level_motion.h"

#include "audio/game_clips.h"
#include "level/enemy_gizmo.h"
#include "platform/animation/clip_animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/main_menu/menu_motion.h"
#include "scenes/motion.h"
#include "scenes/ui_builder.h"
#include "ui/curve_fadeout_image.h"
#include "ui/destroy_after.h"
#include "ui/objects_enabling_or_disabling.h"
#include "ui/on_enable_anim.h"
#include "ui/popup_scaling.h"
#include "ui/rotate.h"
#include "ui/scratch_effect.h"
#include "ui/test.h"

namespace th {

namespace {

/// The burst behind the paid coins when the complete panel's coins land: it spins, its clip hides
/// it after 0.6 s, and it is gone two seconds after it appeared.
SceneTemplate coin_burst() {
    return {
        "coin_burst", [](Engine& e) -> SceneObject& {
            SceneObject& canvas = ui::canvas(e, "CoinBurst", 40);
            canvas.add<destroy_after>();
            SceneObject& burst = ui::rect(e, canvas, "Burst", {0.5f, 0.5f}, {100, 50}, {220, 220});
            ui::image(burst, {1.0f, 0.82f, 0.25f, 0.55f}).pointer_target = false;
            burst.add<rotate>().rotate_along = "z";
            burst.get<rotate>()->speed = 240.0f;
            burst.add<ClipAnimation>().add_clip("fired_anim_1", 0.6f);
            burst.add<on_enable_anim>();
            return canvas;
        }};
}

/// The complete panel: a gold stamp is scratched in behind its title, and the coins pop in on the
/// beat of the hit sound with a burst.
void dress_success_panel(Engine& e, SceneObject& success) {
    SceneObject& stamp = ui::rect(e, success, "Stamp", {0.5f, 0.5f}, {0, 200}, {320, 74});
    ui::image(stamp, {0.84f, 0.66f, 0.23f, 0.0f}).pointer_target = false;
    SceneObject& scratch = ui::fill(e, stamp, "Scratch");
    Image& strip = ui::image(scratch, {0.84f, 0.66f, 0.23f, 0.35f});
    strip.pointer_target = false;
    strip.fill_method = FillMethod::horizontal;
    stamp.add<scratch_effect>().child_image = &strip;

    e.register_template(coin_burst());
    if (SceneObject* coins = success.child("Coins")) {
        coins->add<AudioSource>();
        popup_scaling& p = coins->add<popup_scaling>();
        p.initial_scale_factor = 0.2f;
        p.is_sound_depended = true;
        p.hit_sound = GameClips::load("hit_sound");
        p.sound_end_effect = "coin_burst";
    }
}

} // namespace

void add_level_motion(Engine& e) {
    // The black cover lifts as play begins (the start button shows it) and is gone in 1.25 s.
    if (SceneObject* fade = e.find_path("HudCanvas/Fade")) {
        if (Image* cover = fade->get<Image>()) cover->colour = {0, 0, 0, 1};
        curve_fadeout_image& f = fade->add<curve_fadeout_image>();
        f.initial_offset = 1.0f;
        f.final_offset = 0.0f;
        f.speed = 0.8f;
        f.should_disable = true;
        // Each frame blends from where the cover is, so a small share a frame already clears it
        // steadily; the last tenth lands on clear.
        f.curve = AnimationCurve(
            {{0.0f, 0.0f, 0.1f, 0.1f}, {0.9f, 0.09f, 0.1f, 0.1f}, {1.0f, 1.0f, 9.0f, 9.0f}});
    }

    // The HUD's bars and read-outs (not its buttons) slide in from their edges when play begins.
    const struct {
        const char* path;
        glm::vec3 from;
    } slides[] = {{"HudCanvas/GamePlayCanvas/HealthBack", {-420, 0, 0}},
                  {"HudCanvas/GamePLayUiCanvas/Radar", {-300, 0, 0}},
                  {"HudCanvas/GamePLayUiCanvas/BulletIcons", {0, -160, 0}}};
    for (const auto& s : slides)
        if (SceneObject* o = e.find_path(s.path)) motion::slide_in(*o, s.from);

    // The end panels and every pop-up of the level: the title pops in.
    for (const char* panel :
         {"level_success_panel", "level_fail_panel", "pause_panel", "share_added_coins",
          "doubled_panel", "want_to_rate", "rate_us_panel", "reward_panel", "not_enough_panel"})
        if (SceneObject* o = e.find_path(std::string("HudCanvas/") + panel)) motion::panel_in(*o);

    if (SceneObject* success = e.find_path("HudCanvas/level_success_panel"))
        dress_success_panel(e, *success);

    // The zoom control names its magnification ("30X" at zoom level 3).
    if (SceneObject* zoom = e.find_path("HudCanvas/GamePlayCanvas/ZoomButton")) {
        SceneObject& label = ui::rect(e, *zoom, "ZoomLevel", {0.5f, 0.0f}, {0, 16}, {110, 26});
        TextLabel& text = ui::label(label, "", 20);
        text.alignment = TextAlignment::middle_centre;
        label.add<test>().zoom_level_text = &text;
    }
    if (SceneObject* loading = e.find_path("HudCanvas/Loading")) add_loading_spinner(e, *loading);

    // A tutorial hint still up when the level ends goes away under the end panels.
    for (const char* panel : {"HudCanvas/level_success_panel", "HudCanvas/level_fail_panel"})
        if (SceneObject* o = e.find_path(panel))
            o->add<ObjectsEnablingOrDisabling>().DisableWithThis =
                e.find_path("HudCanvas/GamePlayCanvas/TutorialMian");

    // Spawn markers carry the designers' marker (seen in the editor only).
    if (SceneObject* markers = e.find_path("SpawnPoints"))
        for (const auto& m : markers->children())
            m->add<EnemyGizmo>().color = {1, 0.3f, 0.2f, 1};
}

} // namespace th
