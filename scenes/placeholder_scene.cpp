/*
 * Registers a scene with one object that turns steadily and logs its heading, at a speed drawn
 * anew whenever the scene is built.
 */
#include "scenes/placeholder_scene.h"

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace th {

namespace {

// Turns its object and reports, once a second of game time, how far it got.
class PlaceholderSpinner : public Behaviour {
    TH_BEHAVIOUR(PlaceholderSpinner)
public:
    float degrees_per_second = 90.0f;
    void report() {
        log_info("placeholder: frame {}, game time {:.2f} s, heading {:.1f}", Time::frame(), Time::time(),
                 transform().local_euler().y);
    }

protected:
    // The operation is found by name, so it must match the entry in TH_OPERATIONS below.
    void on_first_frame() override { invoke("report", 1.0f, 1.0f); }
    void on_frame() override {
        // Scaling by the frame's time keeps the speed independent of the frame rate: 90 degrees
        // per second over 0.02 s turns 1.8 degrees.
        transform().set_local_rotation(transform().local_rotation() *
                                       Transform::from_euler({0, degrees_per_second * Time::delta(), 0}));
    }
};

} // namespace

TH_OPERATIONS(PlaceholderSpinner, {"report", &PlaceholderSpinner::report})

void register_placeholder_scene(Engine& engine) {
    engine.register_scene("placeholder", [](Engine& e) {
        SceneObject& spinner = e.create_object("Spinner");
        spinner.add<PlaceholderSpinner>().degrees_per_second = Random::range(30.0f, 120.0f);
    });
}

} // namespace th
