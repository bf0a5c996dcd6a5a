#pragma once
// Shared set-up for engine tests: a fresh engine, the fixed-step headless backend, a seeded
// generator, and a behaviour that records the lifecycle calls it receives.
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace th::testing {

/// Every recorder appends "<object name>:<event>" to one journal.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Behaviour {
    TH_BEHAVIOUR(Recorder)
  public:
    int frames = 0;
    int pokes = 0;
    int last_int = 0;
    float last_float = 0;
    std::string last_string;
    bool last_bool = false;
    SceneObject* last_object = nullptr;
    std::function<void(Recorder&)> on_frame_do;

    void poke() {
        ++pokes;
        note("poke");
    }
    void take_int(int v) { last_int = v; }
    void take_float(float v) { last_float = v; }
    void take_string(const std::string& v) { last_string = v; }
    void take_bool(bool v) { last_bool = v; }
    void take_object(SceneObject* v) { last_object = v; }
    void note(const std::string& event) { journal().push_back(object().name() + ":" + event); }

  protected:
    void on_created() override { note("created"); }
    void on_shown() override { note("shown"); }
    void on_first_frame() override { note("first"); }
    void on_frame() override {
        ++frames;
        note("frame");
        if (on_frame_do) on_frame_do(*this);
    }
    void on_after_frame() override { note("after"); }
    void on_hidden() override { note("hidden"); }
    void on_destroyed() override { note("destroyed"); }
};

/// A behaviour with no steps at all: it must never be on a frame list.
class Idle : public Behaviour {
    TH_BEHAVIOUR(Idle)
  public:
    int shown = 0;

  protected:
    void on_shown() override { ++shown; }
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() : backend(engine) {
        journal().clear();
        Random::seed(1234);
    }
    /// Counts journal entries equal to `entry`.
    static int count(const std::string& entry) {
        int n = 0;
        for (const auto& e : journal())
            n += e == entry;
        return n;
    }
    /// Position of the first `entry` in the journal, or -1.
    static int at(const std::string& entry) {
        for (size_t i = 0; i < journal().size(); ++i)
            if (journal()[i] == entry) return static_cast<int>(i);
        return -1;
    }
    Engine engine;
    HeadlessBackend backend;
};

} // namespace th::testing
