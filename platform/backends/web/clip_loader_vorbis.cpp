// The browser's ClipLoader: the game's clips are Ogg Vorbis, decoded here by the reference
// decoder (libvorbisfile) when a clip is loaded, as the window does with its sound-file library.
// Decoding at once keeps the loader's promise (the clip is there when `load` returns), which the
// browser's own decoder, answering later, could not.
#include "platform/audio/clip_loader.h"

#include "platform/core/log.h"

#include <vorbis/vorbisfile.h>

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
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        log_error("cannot read the sound file '{}': not an Ogg Vorbis file that can be opened",
                  path.string());
        return nullptr;
    }
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&vf};

    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (!info || info->rate <= 0 || info->channels <= 0 || frames <= 0) {
        log_error("the sound file '{}' holds no sound", path.string());
        return nullptr;
    }
    if (static_cast<double>(frames) / static_cast<double>(info->rate) > max_seconds) {
        log_error("the sound file '{}' is longer than {} seconds; refused", path.string(),
                  max_seconds);
        return nullptr;
    }
    if (g_lengths_only)
        return AudioClip::length_only(std::move(name), static_cast<int>(info->rate), info->channels,
                                      frames);
    const int channels = info->channels;
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            log_warning("the sound file '{}' is damaged; keeping what came before", path.string());
            break;
        }
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                samples.push_back(pcm[c][i]);
    }
    if (samples.empty()) {
        log_error("the sound file '{}' is damaged: no samples could be read", path.string());
        return nullptr;
    }
    return AudioClip::create(std::move(name), static_cast<int>(info->rate), channels,
                             std::move(samples));
}

} // namespace th
