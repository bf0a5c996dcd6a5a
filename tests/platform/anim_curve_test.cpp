// Easing curves against values worked out by hand from the cubic Hermite form
//   v(s) = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1, s = (t - t0) / dt.
#include "platform/animation/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace th::testing {
namespace {

// Checks easing curves against a table of times and expected values. Each case holds a curve and
// its samples, and one loop evaluates them all, so a new case needs only a new row. A second test
// builds a curve key by key to check that keys are kept in time order.
struct Sample {
    float time;
    float value;
};
struct CurveCase {
    const char* what;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

TEST(AnimationCurveTest, EvaluatesByCubicHermiteBetweenKeysAndHoldsOutside) {
    const float inf = std::numeric_limits<float>::infinity();
    // Keys are written as time, value, arriving tangent, leaving tangent. For the arrival case at
    // s = 0.5, h01 is 0.5 and h11 is -0.125, so the value is 0.5 * 1 - 0.125 * 3 = 0.125. Tangents
    // are slopes per second and are multiplied by the span: with keys two seconds apart, time 1
    // gives 0.5 + 0.125 * 2 * 1 = 0.75. An infinite tangent holds the left value until the next
    // key's exact time.
    const CurveCase cases[] = {
        {"straight line",
         AnimationCurve::linear(0, 0, 1, 1),
         {{0.25f, 0.25f}, {0.7f, 0.7f}, {-3.0f, 0.0f}, {2.0f, 1.0f}}},
        {"straight line over a longer span",
         AnimationCurve::linear(2, 10, 6, 2),
         {{3.0f, 8.0f}, {5.0f, 4.0f}, {0.0f, 10.0f}, {9.0f, 2.0f}}},
        {"flat ends ease in and out",
         AnimationCurve::ease_in_out(0, 0, 1, 1),
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        {"steep start, flat arrival",
         AnimationCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}),
         {{0.25f, 0.4375f}, {0.5f, 0.75f}}},
        {"overshooting pop-up",
         AnimationCurve({{0, 0, 0, 4}, {1, 1, 0, 0}}),
         {{0.25f, 0.71875f}, {0.5f, 1.0f}}},
        {"arrival tangent pulls the middle down",
         AnimationCurve({{0, 0, 0, 0}, {1, 1, 3, 0}}),
         {{0.5f, 0.125f}}},
        {"three keys two seconds apart: tangents scale with the span",
         AnimationCurve({{0, 0, 0, 1}, {2, 1, 0, 0}, {4, 0, 0, 0}}),
         {{1.0f, 0.75f}, {2.0f, 1.0f}, {3.0f, 0.5f}, {-1.0f, 0.0f}, {10.0f, 0.0f}}},
        {"an infinite tangent steps",
         AnimationCurve({{0, 0.2f, 0, inf}, {1, 0.9f, 0, 0}}),
         {{0.5f, 0.2f}, {0.99f, 0.2f}, {1.0f, 0.9f}}},
        {"one key holds everywhere",
         AnimationCurve({{5, 0.3f, 1, 1}}),
         {{0.0f, 0.3f}, {5.0f, 0.3f}, {9.0f, 0.3f}}},
        {"no keys", AnimationCurve(), {{0.5f, 0.0f}}},
        {"keys given out of order",
         AnimationCurve({{1, 1, 0, 0}, {0, 0, 0, 0}}),
         {{0.25f, 0.15625f}}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Sample& s : c.samples)
            EXPECT_NEAR(c.curve.evaluate(s.time), s.value, 1e-6f) << "at " << s.time;
    }
}

TEST(AnimationCurveTest, AddedKeysTakeTheirPlaceInTime) {
    AnimationCurve curve;
    // Added in the order 2, 0, 1, so keys have to go in before and between existing ones.
    curve.add_key({2, 1, 0, 0});
    curve.add_key({0, 0, 0, 0});
    curve.add_key({1, 5, 0, 0});
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_NEAR(curve.evaluate(1.0f), 5.0f, 1e-6f);
    EXPECT_NEAR(curve.evaluate(1.5f), 3.0f, 1e-6f); // midway between 5 and 1 with flat tangents
}

} // namespace
} // namespace th::testing
