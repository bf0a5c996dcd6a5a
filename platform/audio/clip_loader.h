#pragma once
// Reads sound files (WAV, and the other formats the sound-file library knows: FLAC, Ogg) into
// clips. A file that cannot be read, is damaged, holds no sound or is too long is refused with
// one log line naming it.
#include "platform/audio/audio_clip.h"

#include <filesystem>
#include <string>

namespace th {

class ClipLoader {
  public:
    /// Longest clip accepted, in seconds (music included).
    static constexpr double max_seconds = 15.0 * 60.0;

    /// The clip in the file at `path`, named `name` (the file's stem when empty); null when
    /// refused. With lengths only, the clip's length is read from the file's header and no sample
    /// is decoded.
    static ClipRef load(const std::filesystem::path& path, std::string name = {});
    /// Headless runs hear nothing: from now on clips are read for their lengths only (true) or
    /// decoded whole (false, the default).
    static void set_lengths_only(bool lengths_only);
    static bool lengths_only();
};

} // namespace th
