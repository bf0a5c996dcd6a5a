// The desktop mixer's cost for one block handed to the sound device (1024 stereo frames at
// 48 kHz, 21.3 ms of sound) with many voices of the game's rate (22.05 kHz) sounding at once.
// The figure to read is the time per block against the 21.3 ms the device allows.
#include "platform/backends/desktop/audio_mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace th;

void BM_MixBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    std::vector<float> samples(22050 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.03f);
    const ClipRef clip = AudioClip::create("tone", 22050, 1, samples);
    AudioMixer mixer(48000, 2);
    std::vector<char> sources(static_cast<size_t>(voices));
    for (int v = 0; v < voices; ++v)
        mixer.start(&sources[static_cast<size_t>(v)], clip, 0.8f, 1.0f, false, true);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32);

} // namespace
