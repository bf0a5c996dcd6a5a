/*
 * Opens a sound file with libsndfile, checks its header, then either keeps just the length or
 * decodes the samples to floats for a clip. The switch between the two is shared by all loads and
 * read at each one, so it must be set before loading; clips already made do not change.
 */
#include "platform/audio/clip_loader.h"

#include "platform/core/log.h"

#include <sndfile.h>

#include <vector>

namespace th {

namespace {
bool g_lengths_only = false;
} // namespace

void ClipLoader::set_lengths_only(bool lengths_only) {
    g_lengths_only = lengths_only;
}
bool ClipLoader::lengths_only() {
    return g_lengths_only;
}

ClipRef ClipLoader::load(const std::filesystem::path& path, std::string name) {
    if (name.empty()) name = path.stem().string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        log_error("cannot read the sound file '{}': {}", path.string(), sf_strerror(nullptr));
        return nullptr;
    }
    // Closes the file on every return below, the refusals included.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};

    // Must come before the steps below, which divide by the rate and size the buffer by frames
    // times channels.
    if (info.samplerate <= 0 || info.channels <= 0 || info.frames <= 0) {
        log_error("the sound file '{}' holds no sound", path.string());
        return nullptr;
    }
    if (static_cast<double>(info.frames) / info.samplerate > max_seconds) {
        log_error("the sound file '{}' is longer than {} seconds; refused", path.string(),
                  max_seconds);
        return nullptr;
    }
    if (g_lengths_only)
        return AudioClip::length_only(std::move(name), info.samplerate, info.channels, info.frames);
    std::vector<float> samples(static_cast<size_t>(info.frames) *
                               static_cast<size_t>(info.channels));
    // The header's frame count can promise more than the file holds: keep what is really there.
    const sf_count_t got = sf_readf_float(file, samples.data(), info.frames);
    if (got <= 0) {
        log_error("the sound file '{}' is damaged: no samples could be read", path.string());
        return nullptr;
    }
    if (got < info.frames)
        log_warning("the sound file '{}' is cut short: {} of {} frames", path.string(), got,
                    info.frames);
    // Drops the unfilled tail so the clip's length matches what was decoded: 600 of 1000 stereo
    // frames leave 1200 samples.
    samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    return AudioClip::create(std::move(name), info.samplerate, info.channels, std::move(samples));
}

} // namespace th
