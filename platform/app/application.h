#pragma once
// The running application: its identifier, whether this is a development build (the program's
// `--dev` flag, not how the compiler built it), the platform it runs on, the frame rate it asks
// for, and the request to quit, which the program's loop reads and acts on.
#include <string>
#include <string_view>

namespace th {

enum class PlatformKind { linux_desktop, windows_desktop, android, ios };

class Application {
  public:
    static constexpr std::string_view default_identifier = "com.tarnhollow.game";
    /// Frames per second asked for when none is set: as fast as the platform shows them.
    static constexpr int platform_frame_rate = -1;

    /// The application's package identifier.
    static const std::string& identifier();
    static void set_identifier(std::string id);

    /// True in a development build (set from the command line at start).
    static bool is_development_build();
    static void set_development_build(bool on);

    /// The platform the game runs on (Linux desktop here; others can be set to try their paths).
    static PlatformKind platform();
    static void set_platform(PlatformKind kind);

    /// The frame rate the game asks for; `platform_frame_rate` for none.
    static int target_frame_rate();
    static void set_target_frame_rate(int fps);

    /// Asks the program to quit at the end of the frame.
    static void quit();
    /// True once quitting was asked for.
    static bool quit_requested();

    /// Back to the start-up settings (program start and tests).
    static void reset();
};

} // namespace th
