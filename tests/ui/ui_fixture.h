#pragma once
// A bare engine stepped at 1/60 s with a seeded generator, for the panel animations, movers and
// small scene behaviours.
#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

#include <gtest/gtest.h>

namespace th::testing {

class UiTest : public ::testing::Test {
  protected:
    UiTest() : backend(engine) {
        Random::seed(7);
        Application::reset();
    }
    ~UiTest() override { Application::reset(); }

    /// A root object, already in the world.
    SceneObject& make(const std::string& name) { return engine.create_object(name); }

    Engine engine;
    HeadlessBackend backend;
};

} // namespace th::testing
