#include "platform/backends/desktop/image_fill.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr float pi = glm::pi<float>();

/// Where the ray from `hub` at `angle` (radians, counter-clockwise from +x) leaves the unit square.
glm::vec2 exit_point(glm::vec2 hub, float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - hub.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -hub.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - hub.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -hub.y / d.y);
    return glm::clamp(hub + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

/// A fan about `hub` from `start` turning by `sweep` radians (negative: clockwise), with every
/// corner of the square passed on the way so the outline follows the square's edges.
std::vector<glm::vec2> sector(glm::vec2 hub, float start, float sweep) {
    std::vector<glm::vec2> fan{hub, exit_point(hub, start)};
    const glm::vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    std::vector<float> passed;
    for (const glm::vec2& c : corners) {
        const glm::vec2 to = c - hub;
        if (glm::length(to) < 1e-6f) continue;
        // The corner's angle measured from `start` in the sweep's direction, in [0, 2π).
        float a = std::atan2(to.y, to.x) - start;
        if (sweep < 0.0f) a = -a;
        a = std::fmod(a, 2.0f * pi);
        if (a < 0.0f) a += 2.0f * pi;
        if (a > 1e-5f && a < std::abs(sweep) - 1e-5f) passed.push_back(a);
    }
    std::sort(passed.begin(), passed.end());
    for (float a : passed)
        fan.push_back(exit_point(hub, start + (sweep < 0.0f ? -a : a)));
    fan.push_back(exit_point(hub, start + sweep));
    return fan;
}

} // namespace

std::vector<glm::vec2> image_fill_fan(FillMethod method, int origin, bool clockwise, float amount) {
    if (method == FillMethod::none) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0.0f) return {};
    const float dir = clockwise ? -1.0f : 1.0f;
    switch (method) {
    case FillMethod::horizontal: {
        const float a = origin == 1 ? 1.0f - amount : 0.0f, b = origin == 1 ? 1.0f : amount;
        return {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
    }
    case FillMethod::vertical: {
        const float a = origin == 1 ? 1.0f - amount : 0.0f, b = origin == 1 ? 1.0f : amount;
        return {{0, a}, {1, a}, {1, b}, {0, b}};
    }
    case FillMethod::radial_90: {
        // Origins: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Turning clockwise the
        // fill starts along the edge a quarter turn counter-clockwise of the inward diagonal.
        const glm::vec2 hubs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float inward[4] = {pi / 4, -pi / 4, -3 * pi / 4, 3 * pi / 4};
        const int o = std::clamp(origin, 0, 3);
        return sector(hubs[o], inward[o] - dir * pi / 4, dir * amount * pi / 2);
    }
    case FillMethod::radial_180: {
        // Origins: 0 bottom, 1 left, 2 top, 3 right: the hub is the middle of that edge.
        const glm::vec2 hubs[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float inward[4] = {pi / 2, 0, -pi / 2, pi};
        const int o = std::clamp(origin, 0, 3);
        return sector(hubs[o], inward[o] - dir * pi / 2, dir * amount * pi);
    }
    case FillMethod::radial_360: {
        // Origins: the fill starts pointing at the bottom (0), left (1), top (2) or right (3).
        const float starts[4] = {-pi / 2, pi, pi / 2, 0};
        const int o = std::clamp(origin, 0, 3);
        return sector({0.5f, 0.5f}, starts[o], dir * amount * 2 * pi);
    }
    case FillMethod::none:
        break;
    }
    return {};
}

float fan_area(const std::vector<glm::vec2>& fan) {
    float area = 0.0f;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const glm::vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    return area;
}

} // namespace th
