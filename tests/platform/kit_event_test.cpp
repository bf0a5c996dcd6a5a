#include "platform/kit/kit_event.h"

#include <gtest/gtest.h>

#include <vector>

namespace th {
namespace {

TEST(KitEvent, AListenerKeepsItsStateFromOneRaiseToTheNext) {
    KitEvent<float> changed;
    std::vector<bool> rises;
    // Like the level's heal sound: a listener that remembers the last value it heard.
    changed.add([&rises, last = 100.0f](float v) mutable {
        rises.push_back(v > last);
        last = v;
    });
    for (float v : {60.0f, 40.0f, 90.0f, 90.0f})
        changed.raise(v);
    EXPECT_EQ(rises, (std::vector<bool>{false, false, true, false}));
}

TEST(KitEvent, AListenerMayRemoveItselfOrAddOthersMidRaise) {
    KitEvent<> died;
    std::vector<int> calls;
    KitEvent<>::ListenerId self = 0;
    self = died.add([&] {
        calls.push_back(1);
        died.remove(self);
        died.add([&] { calls.push_back(3); }); // joins from the next raise on
    });
    died.add([&] { calls.push_back(2); });
    died.add(nullptr); // a listener without a callback is never called
    died.raise();
    died.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(died.size(), 2u);
}

} // namespace
} // namespace th
