/*
 * Holds the application's settings in one process-wide record that the static getters and setters
 * share. Nothing here acts on the values: quit only raises a flag, which stays up until reset.
 */
#include "platform/app/application.h"

#include "platform/core/log.h"

namespace th {

namespace {
struct AppState {
    std::string identifier{Application::default_identifier};
    bool development = false;
    PlatformKind platform = PlatformKind::linux_desktop;
    int frame_rate = Application::platform_frame_rate;
    bool quit = false;
};
AppState g_app;
} // namespace

const std::string& Application::identifier() {
    return g_app.identifier;
}
void Application::set_identifier(std::string id) {
    g_app.identifier = std::move(id);
}
bool Application::is_development_build() {
    return g_app.development;
}
void Application::set_development_build(bool on) {
    g_app.development = on;
}
PlatformKind Application::platform() {
    return g_app.platform;
}
void Application::set_platform(PlatformKind kind) {
    g_app.platform = kind;
}
int Application::target_frame_rate() {
    return g_app.frame_rate;
}
void Application::set_target_frame_rate(int fps) {
    // Zero and negative rates all become platform_frame_rate, so readers need to test for just one
    // special value.
    g_app.frame_rate = fps > 0 ? fps : platform_frame_rate;
}

void Application::quit() {
    // Logged on the first request only; repeated calls stay quiet until reset.
    if (!g_app.quit) log_info("the application was asked to quit");
    g_app.quit = true;
}

bool Application::quit_requested() {
    return g_app.quit;
}
void Application::reset() {
    // Assigning a fresh AppState also covers fields added later, provided they have initializers.
    g_app = AppState{};
}

} // namespace th
