// The desktop mixer's cost for one block handed to the sound device (1024 stereo frames at
// 48 kHz, 21.3 ms of sound) with many voices of the game's rate (22.05 kHz) sounding at once,
// flat (the UI, the voice) and placed in the world, against the mixer the game had before: a loop
// that resampled every voice by linear interpolation as it summed it. Read the ratio of the time
// per block of the two at the same number of voices, and the time per block against 21.3 ms.
#include "platform/backends/desktop/audio_mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace th;

ClipRef game_clip() {
    std::vector<float> samples(22050 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.03f);
    return AudioClip::create("tone", 22050, 1, samples);
}

// The old mixer's inner loop, kept here only as the measure to compare with: each voice stepped
// through its clip at clip rate ÷ output rate, two samples blended per output frame.
struct LinearVoice {
    ClipRef clip;
    double position = 0.0;
    double step = 0.0;
    float gain = 0.8f;
};

void linear_mix(std::vector<LinearVoice>& voices, float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (LinearVoice& v : voices) {
        const std::vector<float>& s = v.clip->samples();
        const int64_t length = v.clip->frames();
        for (int i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(length))
                v.position = std::fmod(v.position, static_cast<double>(length));
            const auto i0 = static_cast<int64_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i0));
            const int64_t i1 = i0 + 1 < length ? i0 + 1 : 0;
            const float x = s[static_cast<size_t>(i0)] +
                            (s[static_cast<size_t>(i1)] - s[static_cast<size_t>(i0)]) * frac;
            out[2 * i] += v.gain * x;
            out[2 * i + 1] += v.gain * x;
            v.position += v.step;
        }
    }
}

void BM_MixBlock_Before_LinearPerVoice(benchmark::State& state) {
    const ClipRef clip = game_clip();
    std::vector<LinearVoice> voices(static_cast<size_t>(state.range(0)),
                                    {clip, 0.0, 22050.0 / 48000.0});
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        linear_mix(voices, out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MixBlock_Before_LinearPerVoice)->Arg(1)->Arg(8)->Arg(32);

void mix_block(benchmark::State& state, bool placed) {
    const int voices = static_cast<int>(state.range(0));
    const ClipRef clip = game_clip();
    AudioMixer mixer(48000);
    if (!mixer.ok()) {
        state.SkipWithError("the sound library's mixer did not open");
        return;
    }
    mixer.set_listener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    std::vector<char> sources(static_cast<size_t>(voices));
    for (int v = 0; v < voices; ++v) {
        AudioMixer::Place place;
        place.placed = placed;
        place.position = {std::sin(static_cast<float>(v)) * 10.0f, 0.0f,
                          std::cos(static_cast<float>(v)) * 10.0f};
        mixer.start(&sources[static_cast<size_t>(v)], clip, 0.8f, 1.0f, false, true, place);
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(voices);
}

void BM_MixBlock_After_Flat(benchmark::State& state) {
    mix_block(state, false);
}
void BM_MixBlock_After_Placed(benchmark::State& state) {
    mix_block(state, true);
}
BENCHMARK(BM_MixBlock_After_Flat)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_MixBlock_After_Placed)->Arg(1)->Arg(8)->Arg(32);

} // namespace
