#include "scenes/gameplay/level_props.h"

#include "level/nl_drag_object.h"
#include "level/scifi_crate.h"
#include "platform/animation/renderer.h"
#include "platform/core/engine.h"
#include "platform/kit/fps_player.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/motion.h"
#include "scenes/ui_builder.h"
#include "ui/diable_after.h"
#include "ui/fade_in_out.h"
#include "ui/look_at_player.h"
#include "ui/objects_enabling_or_disabling.h"
#include "ui/popup_scaling.h"
#include "ui/remove_parent.h"

namespace th {

namespace {

/// A loose crate by the first start that opens when play begins, showing the ammunition boxes
/// inside. In development runs it can be picked up and carried (left Alt and the right button).
void supply_crate(Engine& e, SceneObject& start, Button& start_button) {
    SceneObject& crate = e.create_object("SupplyCrate", &start);
    crate.transform().set_local_position({3.0f, 0.45f, 2.0f});
    // Placed by the start marker, but a loose body of its own once the level runs.
    crate.add<disbale_parent>();
    BoxCollider& shell = crate.add<BoxCollider>();
    shell.size = {0.9f, 0.9f, 0.9f};
    shell.surface = "metal";
    crate.add<RigidBody>().constraints = RigidBody::freeze_rotation;
    crate.add<Nl_DragObject>();
    ScifiCrate& contents = crate.add<ScifiCrate>();
    for (int i = 0; i < 2; ++i) {
        SceneObject& box = e.create_object("AmmoBox" + std::to_string(i + 1), &crate);
        box.transform().set_local_position({-0.2f + 0.4f * i, 0.6f, 0.0f});
        box.add<BoxCollider>().size = {0.3f, 0.25f, 0.45f};
        box.set_active(false);
        contents.objs.emplace_back(&box);
    }
    start_button.on_click.add(contents, [c = Handle<ScifiCrate>(&contents)] {
        if (c) c->OnThem();
    });
}

/// A chevron over the tutorial enemy that turns to face the player while the first tutorial's
/// hint shows. Built under the enemy's marker, it stands in the world on its own.
void tutorial_beacon(Engine& e, SceneObject& enemy_marker, SceneObject* first_hint) {
    SceneObject& beacon = e.create_object("TutorialBeacon", &enemy_marker);
    beacon.transform().set_local_position({0.0f, 2.6f, 0.0f});
    beacon.add<remove_parent>();
    beacon.add<look_at_player>();
    if (!first_hint) return;
    beacon.set_active(false);
    auto& with_hint = first_hint->add<ObjectsEnablingOrDisabling>();
    with_hint.EnableWithThis = &beacon;
    with_hint.NeedOnDisable = true;
}

/// "GO!" in the middle of the screen as play begins, popping in and gone after a second and a half,
/// or at once when the game is paused (the paused clock would otherwise keep it over the pause
/// panel).
void go_call(Engine& e, SceneObject& hud, Button& start_button, Button* pause_button) {
    // Below the crosshair: the tutorial's hint hangs above it, under the read-outs.
    SceneObject& go = ui::rect(e, hud, "GoCall", {0.5f, 0.5f}, {0, -150}, {400, 120});
    ui::caption(go, "GO!", 96, {1.0f, 0.85f, 0.3f, 1.0f}).alignment = TextAlignment::middle_centre;
    go.add<diable_after>();
    motion::pop_in(go, 0.3f, 3.0f);
    go.set_active(false);
    start_button.on_click.add([g = ObjectHandle(&go)] {
        if (g) g->set_active(true);
    });
    if (pause_button)
        pause_button->on_click.add([g = ObjectHandle(&go)] {
            if (g) g->set_active(false);
        });
}

/// The view reddens to half as the player falls: a tint below the camera that `fade_in_out` brings
/// in when the player dies.
void death_tint(Engine& e, SceneObject& camera, FPSPlayer& player) {
    SceneObject& tint = e.create_object("DeathTint", &camera);
    Renderer& r = tint.add<Renderer>();
    r.material().set_color(fade_in_out::tint_property, {0.55f, 0.0f, 0.0f, 0.0f});
    fade_in_out& f = tint.add<fade_in_out>();
    f.render_to_fade = &r;
    player.onDeath.add([h = Handle<fade_in_out>(&f)] {
        if (h) h->fade_out();
    });
}

} // namespace

void add_level_props(Engine& e) {
    SceneObject* start = e.find_path("HudCanvas/start_panel/StartButton");
    Button* start_button = start ? start->get<Button>() : nullptr;
    if (!start_button) return;
    if (SceneObject* first = e.find_path("TutorialPlayerPos"))
        supply_crate(e, *first, *start_button);
    if (SceneObject* marker = e.find_path("TutorialEnemyPos"))
        tutorial_beacon(e, *marker,
                        e.find_path("HudCanvas/GamePlayCanvas/TutorialMian/TutFirstLevel"));
    SceneObject* pause = e.find_path("HudCanvas/GamePlayCanvas/PauseButton");
    if (SceneObject* hud = e.find_path("HudCanvas"))
        go_call(e, *hud, *start_button, pause ? pause->get<Button>() : nullptr);
    SceneObject* rig = e.find_path("Player");
    FPSPlayer* player = rig ? rig->get<FPSPlayer>() : nullptr;
    if (SceneObject* camera = e.find_path("Player/Main Camera"); camera && player)
        death_tint(e, *camera, *player);
}

} // namespace th
