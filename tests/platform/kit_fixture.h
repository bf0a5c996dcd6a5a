#pragma once
// Shared set-up for the combat kit's tests: the engine fixture, a fresh in-memory saved state,
// the physics settings of a new run, and a probe that stands for the game's behaviours the kit
// calls by name (the referee, the wave system, a death cry).
#include "engine_fixture.h"

#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"

#include <memory>

namespace th::testing {

/// Offers "CallGameFail", "EnemyDiedNew" and "PlaySound"; each call is journalled as
/// "<object name>:<operation>".
class KitProbe : public Behaviour {
    TH_BEHAVIOUR(KitProbe)
  public:
    int calls = 0;
    void CallGameFail() { hit("CallGameFail"); }
    void EnemyDiedNew() { hit("EnemyDiedNew"); }
    void PlaySound() { hit("PlaySound"); }

  private:
    void hit(const char* what) {
        ++calls;
        journal().push_back(object().name() + ":" + what);
    }
};

class KitTest : public EngineTest {
  protected:
    KitTest() : store(PrefStore::in_memory()) {
        Prefs::install(store.get());
        Physics::reset();
        Input::reset();
    }
    ~KitTest() override {
        Prefs::install(nullptr);
        Physics::reset();
        Input::reset();
    }
    /// Runs frames for `seconds` of game time at the backend's step.
    void run_seconds(float seconds) {
        backend.frames(static_cast<int64_t>(seconds / backend.frame_time() + 0.5f));
    }
    std::unique_ptr<PrefStore> store;
};

} // namespace th::testing
