#pragma once
// The player's two sound options beyond the music and effects settings, kept in the saved state
// and handed to the sound device: headphones ("audio_headphones", 0 or 1) and the sound quality
// ("audio_quality", "high" or "low": low plays no arena air and no room reverb). A settings row
// (`SoundOptionButton`) flips each; every scene's `GameManager1` hands the headphones to the
// device when it starts, and each level's arena sound reads the quality.
#include <string>

namespace th {

class SoundOptions {
  public:
    static bool headphones();
    static bool low_quality();
    /// Saves the option and hands it to the sound device at once.
    static void set_headphones(bool on);
    static void set_low_quality(bool low);
    /// Hands the saved headphones option to the sound device.
    static void apply();
};

} // namespace th
