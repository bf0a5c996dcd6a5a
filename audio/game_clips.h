#pragma once
// The game's clips, one sound file each under data/audio/ (listed in data/audio/README.md), read
// with their real lengths when a scene is assembled. A clip is read once per run and shared.
#include "platform/audio/audio_clip.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class GameClips {
  public:
    /// The folder of the game's clips.
    static std::filesystem::path folder();
    /// The clip `name` (data/audio/<name>.ogg); null, with a log line, when the name is not a clip
    /// name (lower-case letters, digits and '_') or the file is missing or unreadable.
    static ClipRef load(std::string_view name);
    /// The clips `stem`_`first`, `stem`_`first`+1, ... up to the first number without a file.
    static std::vector<ClipRef> load_numbered(std::string_view stem, int first = 1);
    /// Reads every clip of data/audio/ now (a study reads them once, before its players fork);
    /// returns how many were read. The folder's clip files are remembered as listed until
    /// `forget`.
    static int load_all();
    /// True when data/audio/ holds a file for the clip `name`, as the folder was listed (by
    /// `load_all` or the first call here; again after `forget` or a change of data folder).
    static bool exists(std::string_view name);
    /// The names of the clips read since the last `forget`, in name order.
    static std::vector<std::string> loaded();
    /// Forgets the clips read so far and the folder's listing (a later load reads the file again).
    static void forget();
};

} // namespace th
