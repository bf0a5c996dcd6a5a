// The part of an image its fill shows: the area of each fill and which side of the rectangle it
// grows from.
#include "platform/backends/desktop/image_fill.h"

#include <gtest/gtest.h>

namespace th {
namespace {

/// True when `p` lies in one of the fan's triangles.
bool covers(const std::vector<glm::vec2>& fan, glm::vec2 p) {
    const auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const float d1 = side(fan[0], fan[i], p), d2 = side(fan[i], fan[i + 1], p),
                    d3 = side(fan[i + 1], fan[0], p);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageFill, EachFillShowsItsShareFromItsOrigin) {
    using M = FillMethod;
    const struct {
        M method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        glm::vec2 inside, outside;
    } cases[] = {
        {M::none, 0, true, 0.3f, 1.0f, {0.5f, 0.5f}, {2, 2}},
        {M::horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {M::horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {M::vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {M::vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // A quarter of a whole turn from the bottom, clockwise: the bottom-left quarter.
        {M::radial_360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {M::radial_360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {M::radial_360, 2, true, 0.25f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {M::radial_360, 1, true, 0.5f, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        {M::radial_360, 3, true, 0.75f, 0.75f, {0.2f, 0.2f}, {0.8f, 0.8f}},
        {M::radial_360, 0, true, 1.0f, 1.0f, {0.9f, 0.1f}, {2, 2}},
        // Half of a half turn about the bottom middle, clockwise: the left half.
        {M::radial_180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {M::radial_180, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        // Half a quarter turn about the bottom-left corner, clockwise: the upper-left triangle.
        {M::radial_90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {M::radial_90, 0, false, 0.5f, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        {M::radial_90, 2, true, 1.0f, 1.0f, {0.1f, 0.1f}, {2, 2}},
    };
    for (const auto& c : cases) {
        const auto fan = image_fill_fan(c.method, c.origin, c.clockwise, c.amount);
        SCOPED_TRACE(::testing::Message()
                     << "method " << static_cast<int>(c.method) << " origin " << c.origin
                     << (c.clockwise ? " clockwise " : " anticlockwise ") << c.amount);
        EXPECT_NEAR(fan_area(fan), c.area, 1e-4f);
        EXPECT_TRUE(covers(fan, c.inside));
        EXPECT_FALSE(covers(fan, c.outside));
    }
}

TEST(ImageFill, AnEmptyOrBrokenAmountShowsNothing) {
    for (float amount : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_TRUE(image_fill_fan(FillMethod::radial_360, 0, true, amount).empty()) << amount;
        EXPECT_TRUE(image_fill_fan(FillMethod::horizontal, 0, true, amount).empty()) << amount;
    }
    EXPECT_NEAR(fan_area(image_fill_fan(FillMethod::radial_360, 0, true, 5.0f)), 1.0f, 1e-4f)
        << "more than all shows all";
}

TEST(ImageFill, RadialAreasGrowSmoothlyWithTheAmount) {
    // A whole turn's area against its amount is exact only at quarters; in between it must still
    // grow steadily, with no jumps where the sweep passes a corner.
    float previous = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        const float a = fan_area(
            image_fill_fan(FillMethod::radial_360, 0, true, static_cast<float>(i) / 100.0f));
        EXPECT_GT(a, previous);
        EXPECT_LT(a - previous, 0.03f) << "at " << i;
        previous = a;
    }
}

} // namespace
} // namespace th
