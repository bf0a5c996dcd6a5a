#pragma once
// Shared set-up for the window backend's tests: the engine fixture with a fresh in-memory saved
// state, clean input and screen, the player rig, and a HUD canvas of 1280x720 pixels with the
// controls the desktop works: a look area over the right part of the screen, the joystick, the
// fire button, a zoom slider and plain buttons.
#include "platform/engine_fixture.h"

#include "platform/app/screen.h"
#include "platform/input/input.h"
#include "platform/kit/player_rig.h"
#include "platform/physics/physics.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

#include <memory>

namespace th::testing {

class DesktopTest : public EngineTest {
  protected:
    DesktopTest() : store(PrefStore::in_memory()) {
        Prefs::install(store.get());
        Physics::reset();
        Input::reset();
        Screen::reset();
    }
    ~DesktopTest() override {
        Prefs::install(nullptr);
        Physics::reset();
        Input::reset();
        Screen::reset();
    }

    /// Builds the HUD and the player; the controls are wired as the game wires them.
    void build_hud() {
        hud = &engine.create_object("HudCanvas");
        hud->add<Canvas>().scale_with_screen = false;
        play = &engine.create_object("GamePlayCanvas", hud);
        auto& rt = play->add<UiRect>();
        rt.set_anchors({0, 0}, {1, 1});
        rt.size_offset = {0, 0};
        look = element(*play, "LookArea", {400, 0}, {880, 720});
        look->get<Image>()->colour = {0, 0, 0, 0};
        joystick = element(*play, "JoyStick", {50, 50}, {200, 200});
        fire = element(*play, "FireButton", {1100, 50}, {150, 150});
        fire->add<Button>();
        zoom = element(*play, "ZoomSlider", {950, 50}, {100, 100});
        zoom->add<Slider>().set_range(0, 100);
        jump = element(*play, "JumpButton", {950, 200}, {100, 60});
        jump->add<Button>();
        rig = build_player_rig(engine, {});
        attach_touch_controls(rig, joystick, fire, look);
    }
    /// A UI element with an image, its bottom-left corner at `at` (pixels).
    SceneObject* element(SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = engine.create_object(name, &parent);
        auto& rt = o.add<UiRect>();
        rt.set_anchors({0, 0}, {0, 0});
        rt.pivot = {0, 0};
        rt.anchored_position = at;
        rt.size_offset = size;
        o.add<Image>().colour = {0.2f, 0.2f, 0.2f, 0.8f};
        return &o;
    }

    std::unique_ptr<PrefStore> store;
    SceneObject* hud = nullptr;
    SceneObject* play = nullptr;
    SceneObject* look = nullptr;
    SceneObject* joystick = nullptr;
    SceneObject* fire = nullptr;
    SceneObject* zoom = nullptr;
    SceneObject* jump = nullptr;
    PlayerRig rig;
};

} // namespace th::testing
