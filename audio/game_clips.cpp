#include "audio/game_clips.h"

#include "platform/app/game_data.h"
#include "platform/audio/clip_loader.h"
#include "platform/core/log.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace th {

namespace {
// The transparent std::less<> lets load search with a string_view without building a string first.
std::map<std::string, ClipRef, std::less<>>& cache() {
    static std::map<std::string, ClipRef, std::less<>> clips;
    return clips;
}

/// The clip files of the folder as listed once (by `load_all`, or by the first `exists`);
/// `exists` answers from it while the folder is the same, rather than asking the file system for
/// each of the dozens of numbered clips a level's assembly looks for.
struct Listing {
    std::filesystem::path folder;
    std::set<std::string, std::less<>> names;
};
std::optional<Listing>& listing() {
    static std::optional<Listing> l;
    return l;
}

// Names come from the scenes' code; keeping them to plain words keeps every path inside the folder.
bool valid_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::filesystem::path file_of(std::string_view name) {
    return GameClips::folder() / (std::string(name) + ".ogg");
}
} // namespace

std::filesystem::path GameClips::folder() {
    return game_data_dir() / "audio";
}

bool GameClips::exists(std::string_view name) {
    if (!valid_name(name)) return false;
    std::optional<Listing>& l = listing();
    if (const std::filesystem::path here = folder(); !l || l->folder != here) {
        Listing found{here, {}};
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(here, ec)) {
            std::error_code kind;
            if (entry.path().extension() == ".ogg" && entry.is_regular_file(kind))
                found.names.insert(entry.path().stem().string());
        }
        // A folder that could not be listed leaves the file system to be asked.
        if (ec) {
            l.reset();
            return std::filesystem::is_regular_file(file_of(name), ec);
        }
        l = std::move(found);
    }
    return l->names.contains(name);
}

ClipRef GameClips::load(std::string_view name) {
    if (!valid_name(name)) {
        log_error("'{}' is not the name of a clip of the game", name);
        return nullptr;
    }
    auto& clips = cache();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    ClipRef clip = ClipLoader::load(file_of(name), std::string(name));
    // Failures are not stored, so a later load tries the file again.
    if (clip) clips.emplace(std::string(name), clip);
    return clip;
}

std::vector<ClipRef> GameClips::load_numbered(std::string_view stem, int first) {
    std::vector<ClipRef> out;
    // The first gap ends the list: with x_1, x_2 and x_4 present, only the first two are loaded.
    for (int n = first;; ++n) {
        const std::string name = std::string(stem) + "_" + std::to_string(n);
        if (!exists(name)) break;
        out.push_back(load(name));
    }
    return out;
}

int GameClips::load_all() {
    std::error_code ec;
    int n = 0;
    Listing found{folder(), {}};
    for (const auto& entry : std::filesystem::directory_iterator(found.folder, ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".ogg" || !valid_name(stem)) continue;
        std::error_code kind;
        if (entry.is_regular_file(kind)) found.names.insert(stem);
        if (load(stem)) ++n;
    }
    // A folder that could not be listed leaves the file system to be asked.
    if (!ec) listing() = std::move(found);
    return n;
}

std::vector<std::string> GameClips::loaded() {
    std::vector<std::string> names;
    for (const auto& [name, clip] : cache())
        names.push_back(name);
    return names;
}

void GameClips::forget() {
    cache().clear();
    listing().reset();
}

} // namespace th
